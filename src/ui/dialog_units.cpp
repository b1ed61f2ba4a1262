#include "ui/dialog_units.h"

#include "ui/qt_desktop.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr int kBytesRole = Qt::UserRole + 1;

int Scale(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    baseX_ = std::max(1, metrics.averageCharWidth());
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
    if (QWidget* parent = dialog->parentWidget())
        dialog->move(parent->mapToGlobal(QPoint(0, 0)) + units.Point(x, y));
}

void Place(QWidget* control, const DialogUnits& units, int x, int y, int width, int height) {
    control->setGeometry(units.Rect(x, y, width, height));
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

QListWidgetItem* AddSorted(QListWidget* list, const std::string& bytes) {
    const QString text = ToDisplayText(bytes);
    int row = list->count();
    for (int i = 0; i < list->count(); ++i) {
        if (QString::compare(list->item(i)->text(), text, Qt::CaseInsensitive) > 0) {
            row = i;
            break;
        }
    }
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
