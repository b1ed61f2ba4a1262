// Small helpers for driving the set-up and preference dialogs in tests.
#pragma once

#include "support/temp_home.h"
#include "ui/dialog_units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *os << '}';
}

namespace corvane::test {

// Clicks a button; check boxes and radio buttons on their indicator, since
// the rest of a wide one is not part of the button.
inline void Click(const QWidget* dialog, int id) {
    auto* button = FindControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QPoint at = button->rect().center();
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        const int x = button->layoutDirection() == Qt::RightToLeft ? button->width() - 6 : 6;
        at = QPoint(x, button->height() / 2);
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

inline void Type(const QWidget* dialog, int id, const QString& text) {
    auto* edit = FindControl<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

inline QString TextOf(const QWidget* dialog, int id) {
    return FindControl<QLineEdit>(dialog, id)->text();
}

inline bool IsChecked(const QWidget* dialog, int id) {
    return FindControl<QAbstractButton>(dialog, id)->isChecked();
}

inline QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Clicks the entry of a list box, as a user would.
inline void ClickEntry(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    ASSERT_TRUE(found.first()->isSelected()) << text.toStdString();
}

// Runs `action` on the first visible modal dialog of type T once the event
// loop of its exec() is running.
// A settings directory whose CORVANE.INI exists before anything reads it.
class HomeWithIni : public TempHome {
public:
    explicit HomeWithIni(const std::string& ini) { Write("CORVANE.INI", ini); }
};

template <class T> void WhenModal(std::function<void(T*)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        T* dialog = qobject_cast<T*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected type";
            if (modal)
                modal->close();
            return;
        }
        action(dialog);
        if (dialog->isVisible())
            dialog->reject(); // never leave a test hanging in exec()
    });
}

} // namespace corvane::test
