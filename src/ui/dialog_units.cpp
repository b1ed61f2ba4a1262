/*
 * Converts dialog units into pixels from the font's measurements and uses them to place dialogs
 * and controls. The other helpers carry settings through Qt widgets: display text is what the user
 * sees, while the original bytes travel beside it as widget properties or item data. SetEditBytes
 * pairs with EditBytes, and AddSorted with EntryBytes; each reader depends on what its writer
 * stored.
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
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The item data slot that AddSorted fills and EntryBytes reads, kept apart from the displayed
// text.
constexpr int kBytesRole = Qt::UserRole + 1;

// Rounds to the nearest pixel instead of cutting off: 5 units at base 7 and divisor 4 are 8.75,
// which gives 9. Working in double also keeps the product from overflowing an int.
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
    // Halving after adding one rounds the average: 390 pixels give 390 / 26 = 15, then 16 / 2 = 8
    // for a true 7.5. The lower bound of 1 keeps controls from collapsing to nothing.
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
    // A dialog without a parent is only sized; its position is left alone.
    if (QWidget* parent = dialog->parentWidget())
        dialog->move(parent->mapToGlobal(QPoint(0, 0)) + units.Point(x, y));
}

void Place(QWidget* control, const DialogUnits& units, int x, int y, int width, int height) {
    QRect rect = units.Rect(x, y, width, height);
    // A check box or radio button too narrow for its text grows away from
    // the side its text is anchored to, so the text is never cut.
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        const int wanted = control->sizeHint().width();
        if (wanted > rect.width()) {
            // Right-to-left text keeps its right edge. QRect::right() is left + width - 1, hence
            // the + 1: left 10 and width 40 give right 49, and a wanted width of 60 moves left to
            // -10.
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

QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

void SetControlId(QWidget* control, int id) {
    control->setObjectName(ControlName(id));
}

void SetButtonChecked(QButtonGroup* group, QAbstractButton* button, bool checked) {
    // An exclusive group does not let its checked button be cleared, so exclusivity is lifted for
    // the change and then put back as it was.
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
    // Read back from the edit rather than taken from the local text, because the edit may have
    // altered it, for instance by its maximum length. EditBytes compares against what was really
    // shown.
    edit->setProperty("settingText", edit->text());
}

std::string EditBytes(const QLineEdit* edit, int limit) {
    // Cut before the comparison, so a shown text longer than the limit no longer matches and its
    // shortened form is returned. The limit counts QString units, not bytes: one accented letter
    // can become two bytes in UTF-8.
    const QString text = edit->text().left(limit);
    if (edit->property("settingText").toString() == text &&
        edit->property("settingBytes").isValid()) {
        const QByteArray bytes = edit->property("settingBytes").toByteArray();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return SettingBytes(text);
}

QListWidgetItem* AddSorted(QListWidget* list, const std::string& bytes) {
    const QString text = ToDisplayText(bytes);
    // Starts at the end, for a text that sorts after everything present. With "alpha" and "Gamma"
    // in the list, "beta" stops at row 1.
    int row = list->count();
    for (int i = 0; i < list->count(); ++i) {
        if (QString::compare(list->item(i)->text(), text, Qt::CaseInsensitive) > 0) {
            row = i;
            break;
        }
    }
    auto* item = new QListWidgetItem(text);
    item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The list takes ownership of the item, so the returned pointer is valid only while the entry
    // exists.
    list->insertItem(row, item);
    return item;
}

// An entry without stored bytes yields an empty string, so this suits only entries made by
// AddSorted.
std::string EntryBytes(const QListWidgetItem* item) {
    const QByteArray bytes = item->data(kBytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace corvane
