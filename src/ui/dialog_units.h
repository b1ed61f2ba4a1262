// Dialogs laid out in dialog units of the UI font, and controls found by id.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <string>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace corvane {

// Horizontal units are a quarter of the font's average character width
// (taken over the 52 letters), vertical ones an eighth of its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const;
    int Y(int units) const;
    QPoint Point(int x, int y) const { return {X(x), Y(y)}; }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }
    QRect Rect(int x, int y, int width, int height) const {
        return {Point(x, y), Size(width, height)};
    }

private:
    int baseX_;
    int baseY_;
};

// Gives a dialog its client size and places it at an offset from its
// parent's top-left corner, both in dialog units.
void PlaceDialog(QWidget* dialog, const DialogUnits& units, int x, int y, int width, int height);

// Puts a control at a rectangle in dialog units; a check box or radio
// button whose text needs more room is widened.
void Place(QWidget* control, const DialogUnits& units, int x, int y, int width, int height);
// A static text whose top-left corner is at (x, y), sized to its text.
QLabel* AddLabel(QWidget* parent, const DialogUnits& units, const QString& text, int x, int y);

// For texts longer than the layout was made for (translations): where a
// label runs into the control beside it on its row, every control from that
// control's left edge on moves right; the fixed-size dialog then grows to
// hold every control. Call once all are placed.
void MakeRoomForTexts(QWidget* dialog, const DialogUnits& units);

// Names a control after its id so that owners and tests can find it.
QString ControlName(int id);
void SetControlId(QWidget* control, int id);
template <class T> T* FindControl(const QWidget* root, int id) {
    return root->findChild<T*>(ControlName(id));
}

// Checks or clears one button of an exclusive group as a program may:
// clearing the checked one leaves none checked.
void SetButtonChecked(QButtonGroup* group, QAbstractButton* button, bool checked);
void ClearButtons(QButtonGroup* group);

// The bytes a setting gets from an edit's text.
std::string SettingBytes(const QString& text);

// Shows a setting in an edit and gives it back: the original bytes while
// the text is as shown (so a value in another encoding survives a round
// trip untouched), else the typed text; at most `limit` characters.
void SetEditBytes(QLineEdit* edit, const std::string& bytes);
std::string EditBytes(const QLineEdit* edit, int limit = 254);

// A list box entry that keeps the setting's own bytes (so a key is written
// back exactly) and sorts alphabetically without regard to case; equal
// names go after the ones already there.
QListWidgetItem* AddSorted(QListWidget* list, const std::string& bytes);
std::string EntryBytes(const QListWidgetItem* item);

} // namespace corvane
