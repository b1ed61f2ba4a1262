/*
 * Converts font-based dialog units to pixels, places controls with them and makes room where a
 * text is wider than its place. A dialog builds one DialogUnits from its font, places its
 * controls, and calls MakeRoomForTexts last, since that works from the finished geometry. The rest
 * carries setting bytes through Qt widgets: edits and list entries keep the original bytes beside
 * the shown text, because decoding and encoding again might not give the same bytes back.
 */
#include "ui/dialog_units.h"

#include "ui/qt_desktop.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr int kBytesRole = Qt::UserRole + 1;

// Rounds to the nearest pixel, halves away from zero: 6 units at base 7 and divisor 4 are 10.5, so
// 11. Integer division would give 10.
int Scale(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    // The average width over the 52 letters, rounded, as dialog templates
    // were measured; a font's own average tends to be narrower than text.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 instead of 52 gives twice the average, so adding 1 and halving rounds it: 390
    // pixels give 15, then 16 / 2 = 8 for an average of 7.5. The minimum of 1 keeps a font without
    // usable metrics from shrinking every control to nothing.
    baseX_ = std::max(1, (letters / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
}

int DialogUnits::X(int units) const {
    return Scale(units, baseX_, 4);
}

int DialogUnits::Y(int units) const {
    return Scale(units, baseY_, 8);
}

void PlaceDialog(QWidget* dialog, const DialogUnits& units, int x, int y, int width, int height) {
    dialog->setFixedSize(units.Size(width, height));
    // A dialog is a window of its own and moves in screen coordinates, so the parent's corner is
    // mapped to the screen first. Without a parent the position is left alone.
    if (QWidget* parent = dialog->parentWidget())
        dialog->move(parent->mapToGlobal(QPoint(0, 0)) + units.Point(x, y));
}

void Place(QWidget* control, const DialogUnits& units, int x, int y, int width, int height) {
    QRect rect = units.Rect(x, y, width, height);
    // A check box or radio button too narrow for its text grows away from
    // the side its text is anchored to, so the text is never cut.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        // A push button too narrow for its text (not for the style's wider
        // minimum) grows as check boxes do.
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const int needed =
            button->fontMetrics().horizontalAdvance(text) +
            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
            2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // With 60 pixels needed and 50 given, 10 are missing. Right-to-left layouts move the left
        // edge out by 10 and keep the right one; others move the right edge.
        const int missing = needed - rect.width();
        if (missing > 0 && control->layoutDirection() == Qt::RightToLeft)
            rect.setLeft(rect.left() - missing);
        else if (missing > 0)
            rect.setWidth(needed);
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        const int wanted = control->sizeHint().width();
        if (wanted > rect.width()) {
            // QRect::right() is left + width - 1, hence the + 1. For left 10, width 50 and 70
            // wanted, right is 59 and the new left is -10, which makes the width 70 with the right
            // edge unmoved.
            if (control->layoutDirection() == Qt::RightToLeft)
                rect.setLeft(rect.right() + 1 - wanted);
            else
                rect.setWidth(wanted);
        }
    }
    control->setGeometry(rect);
}

QLabel* AddLabel(QWidget* parent, const DialogUnits& units, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(units.Point(x, y));
    return label;
}

void MakeRoomForTexts(QWidget* dialog, const DialogUnits& units) {
    // The overlap test below only knows labels that run out to the right, so mirrored layouts are
    // left as placed.
    if (dialog->layoutDirection() == Qt::RightToLeft)
        return;
    const int gap = units.X(2);
    const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int shift = 0;
    int column = dialog->width();
    // Finds the one shift that serves the whole dialog: the largest overlap of any label, applied
    // from the leftmost control that was run into. A single shift keeps controls that shared a
    // left edge in line.
    for (const QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect text = label->geometry();
        for (const QWidget* control : controls) {
            const QRect beside = control->geometry();
            if (control == label || beside.left() <= text.left() || beside.bottom() < text.top() ||
                beside.top() > text.bottom())
                continue;
            // A label ending at pixel 62 with a gap of 4 and a control starting at 60 wants 7: the
            // control then starts at 67, leaving pixels 63 to 66 free. Zero or less means there is
            // room already.
            const int wanted = text.right() + gap - beside.left() + 1;
            if (wanted > 0) {
                shift = std::max(shift, wanted);
                column = std::min(column, beside.left());
            }
        }
    }
    // Boxes drawn across the column grow with it.
    for (QWidget* control : controls) {
        if (shift == 0)
            break;
        // Controls starting at or after the column move whole; one that starts before it and
        // reaches past it is widened by the same amount, so it still spans what moved.
        if (control->x() >= column)
            control->move(control->x() + shift, control->y());
        else if (control->geometry().right() > column)
            control->resize(control->width() + shift, control->height());
    }
    // The dialog holds every control, grown ones too.
    int right = 0;
    for (const QWidget* control : controls)
        right = std::max(right, control->geometry().right() + 1 + gap);
    if (right > dialog->width())
        dialog->setFixedSize(right, dialog->height());
}

QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

void SetControlId(QWidget* control, int id) {
    control->setObjectName(ControlName(id));
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
// change and then put back as it was.
void SetButtonChecked(QButtonGroup* group, QAbstractButton* button, bool checked) {
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    button->setChecked(checked);
    group->setExclusive(exclusive);
}

void ClearButtons(QButtonGroup* group) {
    for (QAbstractButton* button : group->buttons())
        SetButtonChecked(group, button, false);
}

std::string SettingBytes(const QString& text) {
    return text.toUtf8().toStdString();
}

void SetEditBytes(QLineEdit* edit, const std::string& bytes) {
    const QString text = ToDisplayText(bytes);
    edit->setText(text);
    edit->setProperty("settingBytes",
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Reads the text back from the edit instead of storing `text`, since the edit may have cut it
    // to its maximum length. EditBytes compares with what the edit really holds.
    edit->setProperty("settingText", edit->text());
}

std::string EditBytes(const QLineEdit* edit, int limit) {
    const QString text = edit->text().left(limit);
    // Unchanged text returns the original bytes whole, even where the edit shows a cut version.
    // The validity check covers an edit that never went through SetEditBytes: its missing text
    // property reads as empty and would match an empty edit.
    if (edit->property("settingText").toString() == text &&
        edit->property("settingBytes").isValid()) {
        const QByteArray bytes = edit->property("settingBytes").toByteArray();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return SettingBytes(text);
}

QListWidgetItem* AddSorted(QListWidget* list, const std::string& bytes) {
    const QString text = ToDisplayText(bytes);
    int row = list->count();
    for (int i = 0; i < list->count(); ++i) {
        // Stopping at the first strictly greater name puts equal ones after those present. This
        // relies on the list being in this order already; with no greater name the row stays at
        // the end.
        if (QString::compare(list->item(i)->text(), text, Qt::CaseInsensitive) > 0) {
            row = i;
            break;
        }
    }
    // Created without the list as parent, which would append it at once; insertItem puts it at the
    // chosen row and hands it to the list.
    auto* item = new QListWidgetItem(text);
    item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    list->insertItem(row, item);
    return item;
}

std::string EntryBytes(const QListWidgetItem* item) {
    const QByteArray bytes = item->data(kBytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace corvane
