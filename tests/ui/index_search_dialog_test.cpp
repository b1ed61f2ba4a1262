// The "Index Search" dialog under the offscreen platform.
#include "ui/dialog_units.h"
#include "ui/dialogs/index_search_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace corvane {
namespace {

// Runs the dialog and lets `act` work on it once it is shown.
std::optional<std::string> RunDialog(const std::string& initial,
                                     std::function<void(QWidget*)> act) {
    // RunIndexSearchDialog blocks until the dialog closes, so the work is queued first and runs in
    // the dialog's own event loop. What `act` captures by reference stays alive because the caller
    // is still waiting for this function. If no modal widget is active, `act` gets null, which is
    // why the callbacks assert it first.
    QTimer::singleShot(0, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed ASSERT inside `act` returns from `act` alone, so control still reaches the
        // check below.
        act(dialog);
        // A failed check must not leave the dialog waiting.
        if (auto* d = qobject_cast<QDialog*>(dialog); d && d->isVisible())
            d->reject();
    });
    return RunIndexSearchDialog(nullptr, initial);
}

// Controls are found by object name, which is the id in decimal: 424 is looked up as "424". A null
// dialog gives null.
template <typename T> T* Child(QWidget* dialog, int id) {
    return dialog ? dialog->findChild<T*>(QString::number(id)) : nullptr;
}

TEST(IndexSearchDialog, LayoutAndOkay) {
    // Filled in while the dialog is open and checked after it has closed, when its widgets can't
    // be relied on.
    QRect editRect, labelRect, okayRect, cancelRect;
    QString caption, labelText, okayText, cancelText, shownText;
    QSize size;
    bool okayIsDefault = false;
    QFont font;
    auto result = RunDialog("maps of Europe", [&](QWidget* dialog) {
        ASSERT_TRUE(dialog);
        font = dialog->font();
        caption = dialog->windowTitle();
        size = dialog->size();
        auto* label = Child<QLabel>(dialog, 412);
        auto* edit = Child<QLineEdit>(dialog, 424);
        auto* okay = Child<QPushButton>(dialog, 1);
        auto* cancel = Child<QPushButton>(dialog, 2);
        ASSERT_TRUE(label && edit && okay && cancel);
        labelText = label->text();
        labelRect = label->geometry();
        editRect = edit->geometry();
        shownText = edit->text();
        okayText = okay->text();
        okayRect = okay->geometry();
        okayIsDefault = okay->isDefault();
        cancelText = cancel->text();
        cancelRect = cancel->geometry();
        // Changed only after the first text was read, so the result must be the new text and not
        // the initial one.
        edit->setText("rivers");
        okay->click();
    });
    EXPECT_EQ(result, std::optional<std::string>("rivers"));
    EXPECT_EQ(caption, "Index Search");
    EXPECT_EQ(labelText, "Search strings");
    EXPECT_EQ(shownText, "maps of Europe");
    EXPECT_EQ(okayText, "Okay");
    EXPECT_TRUE(okayIsDefault);
    EXPECT_EQ(cancelText, "Cancel");

    // The expected places are worked out from the dialog's own font, so the test holds with
    // whatever font the machine offers.
    const DialogUnits units(font);
    auto x = [&](int n) { return units.X(n); };
    auto y = [&](int n) { return units.Y(n); };
    EXPECT_EQ(size, QSize(x(225), y(76)));
    // Only the corner of the label is fixed; its size is left open.
    EXPECT_EQ(labelRect.topLeft(), QPoint(x(10), y(14)));
    EXPECT_EQ(editRect, QRect(x(20), y(29), x(190), y(12)));
    EXPECT_EQ(okayRect, QRect(x(65), y(56), x(40), y(14)));
    // The buttons cover 65 to 105 and 120 to 160 units across, which leaves 65 on either side of
    // the 225 wide dialog.
    EXPECT_EQ(cancelRect, QRect(x(120), y(56), x(40), y(14)));
}

TEST(IndexSearchDialog, CancelAndLimits) {
    auto cancelled = RunDialog("words", [](QWidget* dialog) {
        ASSERT_TRUE(dialog);
        // With the text changed before Cancel, neither the old nor the new text may come back.
        Child<QLineEdit>(dialog, 424)->setText("other");
        Child<QPushButton>(dialog, 2)->click();
    });
    EXPECT_FALSE(cancelled);

    auto cut = RunDialog("", [](QWidget* dialog) {
        ASSERT_TRUE(dialog);
        Child<QLineEdit>(dialog, 424)->setText(QString(300, 'w'));
        Child<QPushButton>(dialog, 1)->click();
    });
    // Of the 300 characters put in, the first 254 are returned.
    EXPECT_EQ(cut, std::optional<std::string>(std::string(254, 'w')));

    // Bytes that are no UTF-8 come back unchanged when left alone.
    const std::string latin1 = "caf\xe9";
    auto kept = RunDialog(latin1, [](QWidget* dialog) {
        ASSERT_TRUE(dialog);
        Child<QPushButton>(dialog, 1)->click();
    });
    // The byte E9 opens a three-byte UTF-8 sequence that never follows, so decoding the text and
    // encoding it again would change it. The result has to be the original bytes.
    EXPECT_EQ(kept, std::optional<std::string>(latin1));
}

} // namespace
} // namespace corvane
