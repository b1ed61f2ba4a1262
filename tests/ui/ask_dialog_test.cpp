// The "Gopher Server Asks" dialog as the window shows it, filled in with
// real input events.
#include "dialogs_test_support.h"
#include "gplus/ask_dialog_layout.h"
#include "gplus/ask_line.h"
#include "ui/qt_desktop.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace corvane {
namespace {

using test::Click;
using test::IsChecked;
using test::Type;
using test::WhenModal;

// Holds one block with a line of several kinds. The note is block[0] and has no numbered control,
// so the name question is block[1] but control 101.
class AskDialogTest : public ::testing::Test {
protected:
    AskDialogTest() {
        window.resize(400, 300);
        window.show();
        desktop.SetMainWindow(&window);
        for (const char* line : {"Note: Please answer.", "Ask: Your name?\tJoe",
                                 "Choose: Format?\tText\tPostScript\tPDF\tRTF",
                                 "Select: Include pictures:1", "AskP: Password", "AskL: Comments"})
            block.push_back(ParseAskLine(line));
    }

    // Declared before `desktop`, so it is destroyed after the object that was given its address.
    QWidget window;
    QtDesktop desktop;
    AskBlock block;
};

// The handler is registered before BuildAskDialog, which returns only after the dialog is closed.
// The answers are therefore checked afterwards, in `block`.
TEST_F(AskDialogTest, FilledInAndConfirmed) {
    // Ids: 101 name, 102-105 format, 106 pictures, 107 password, 108 comments.
    WhenModal<QDialog>([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Gopher Server Asks");
        EXPECT_EQ(test::TextOf(dialog, 101), "Joe");
        // The first choice starts out selected, though the Choose line names no default.
        EXPECT_TRUE(IsChecked(dialog, 102));
        // The ":1" at the end of the Select line ticks its box from the start.
        EXPECT_TRUE(IsChecked(dialog, 106));
        auto* password = FindControl<QLineEdit>(dialog, 107);
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        auto* group = dialog->findChild<QGroupBox*>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), " Format?");

        Type(dialog, 101, "Ann");
        // 105 is the fourth choice, RTF; picking it must release 102, as the choices exclude one
        // another.
        Click(dialog, 105);
        EXPECT_FALSE(IsChecked(dialog, 102));
        // The box was ticked, so this click clears it and the answer becomes "0".
        Click(dialog, 106);
        Type(dialog, 107, "s3cret");
        auto* comments = FindControl<QPlainTextEdit>(dialog, 108);
        ASSERT_NE(comments, nullptr);
        comments->setFocus();
        QTest::keyClicks(comments, "one");
        QTest::keyClick(comments, Qt::Key_Return);
        QTest::keyClicks(comments, "two");
        dialog->grab().save(QStringLiteral(CORVANE_TEST_BINARY_DIR "/ask_dialog.png"));
        Click(dialog, 1);
    });
    ASSERT_TRUE(BuildAskDialog(block));
    // A note asks nothing, so its answer stays empty.
    EXPECT_EQ(block[0].answer, "");
    EXPECT_EQ(block[1].answer, "Ann");
    EXPECT_EQ(block[2].answer, "RTF");
    EXPECT_EQ(block[3].answer, "0");
    EXPECT_EQ(block[4].answer, "s3cret");
    // The Return key in the comments field comes back as CR LF.
    EXPECT_EQ(block[5].answer, "one\r\ntwo");
}

TEST_F(AskDialogTest, TallFormScrollsAndItsChoicesTakeTabAndArrows) {
    // Ids: 101-180 the questions, 181-183 the choices, 1 Okay.
    AskBlock tall;
    // Eighty questions make the form taller than its scroll area, and each default is the
    // question's own number, so a mixed-up answer would show.
    for (int i = 1; i <= 80; ++i)
        tall.push_back(
            ParseAskLine("Ask: Question " + std::to_string(i) + "\t" + std::to_string(i)));
    tall.push_back(ParseAskLine("Choose: Colour?\tRed\tGreen\tBlue"));
    QString tabbedTo, arrowedTo;
    bool fitsOnScreen = false, okayShownAfterTab = false;
    WhenModal<QDialog>([&](QDialog* dialog) {
        const QRect screen = dialog->screen()->availableGeometry();
        // What the handler finds is kept in outer variables and checked once the dialog has
        // closed.
        fitsOnScreen = dialog->height() <= screen.height();
        auto* scroll = dialog->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        // Focus moves by key need an active window.
        QApplication::setActiveWindow(dialog);
        // 180 is the last question, so one Tab from it must land on the first choice, 181.
        FindControl<QLineEdit>(dialog, 180)->setFocus();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        tabbedTo = dialog->focusWidget()->objectName();
        // An arrow key moves on within the choices and selects as it goes: from Red (181) to Green
        // (182).
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Right);
        arrowedTo = dialog->focusWidget()->objectName();
        // Tab on to Okay, which scrolls into view.
        for (int i = 0; i < 4 && dialog->focusWidget()->objectName() != "control1"; ++i)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QWidget* okay = dialog->focusWidget();
        // The loop may also end after four Tabs without reaching Okay, so the name is checked
        // again. The place test maps Okay's top left corner into the viewport.
        okayShownAfterTab =
            okay->objectName() == "control1" &&
            scroll->viewport()->rect().contains(okay->mapTo(scroll->viewport(), QPoint(0, 0)));
        dialog->grab().save(QStringLiteral(CORVANE_TEST_BINARY_DIR "/ask_dialog_tall.png"));
        QTest::keyClick(okay, Qt::Key_Return);
    });
    ASSERT_TRUE(BuildAskDialog(tall));
    EXPECT_TRUE(fitsOnScreen);
    EXPECT_EQ(tabbedTo, "control181");
    EXPECT_EQ(arrowedTo, "control182");
    EXPECT_TRUE(okayShownAfterTab);
    // The questions fill indexes 0 to 79, so the choice is at 80.
    EXPECT_EQ(tall[80].answer, "Green");
    EXPECT_EQ(tall[79].answer, "80");
}

TEST_F(AskDialogTest, CancelKeepsEarlierAnswers) {
    // An answer from an earlier round, which differs from both the line's default "Joe" and the
    // text typed below.
    block[1].answer = "earlier";
    WhenModal<QDialog>([](QDialog* dialog) {
        Type(dialog, 101, "changed");
        // Control 2 cancels: the typed text must stay in the dialog and never reach the block.
        Click(dialog, 2);
    });
    EXPECT_FALSE(BuildAskDialog(block));
    EXPECT_EQ(block[1].answer, "earlier");
}

} // namespace
} // namespace corvane
