// The built-in text window over large texts, and its selection, wrap and
// encodings, driven as a user drives them.
#include "frame_fixture.h"

#include "support/spawn_program.h"
#include "support/temp_home.h"
#include "ui/document_window.h"
#include "ui/text_view.h"
#include "ui/text_viewer_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>

#include <fcntl.h>
#include <unistd.h>

namespace corvane::test {
namespace {

// Opens real text windows on files in a temporary home directory, sends them mouse and key events,
// and checks what the view then reports. OpenFile returns a window that may still be loading,
// while Open writes the bytes itself and waits for the load to end, so a test picks the one that
// suits its moment. At turns a character position into a point for mouse events. One test leaves
// the window to a separate probe program and reads what that prints. The windows are given the
// fixture's callbacks, so they are closed before its members go.
class TextWindowTest : public ::testing::Test {
protected:
    ~TextWindowTest() override {
        CloseDocumentWindows();
        // An ordinary round of event handling may leave deferred deletions waiting. Sending them
        // here destroys the closed windows now, while `home`, `sorry` and `services` still exist,
        // and leaves none over for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window on the file `name` of the home directory, at 640×400,
    // and makes it active unless `atOnce`.
    TextViewerWindow* OpenFile(const std::string& name, bool atOnce = false) {
        DocumentToShow document{DocumentKind::Text, home.File(name), "A Text", "text.txt", ""};
        // Failure comes back as null, not as a fatal assertion, so each caller has to check the
        // pointer before using it.
        if (!OpenDocumentWindow(document, services) || DocumentWindows().empty())
            return nullptr;
        // The window just opened is taken from the back of the list. The cast gives null if it is
        // of another kind.
        auto* window = dynamic_cast<TextViewerWindow*>(DocumentWindows().back());
        if (!window)
            return nullptr;
        // A fixed size keeps the number of rows and the width for wrapping alike from run to run,
        // apart from the font.
        window->resize(640, 400);
        // Waiting for activation runs the event loop, and loading can go on or even finish there.
        // Returning before it lets a test look at a window that has not loaded yet.
        if (atOnce)
            return window;
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    TextViewerWindow* Open(const std::string& bytes) {
        home.Write("doc", bytes);
        TextViewerWindow* window = OpenFile("doc");
        if (window) {
            // Running out of time is recorded as a failure but does not stop the test; the window
            // is returned all the same.
            EXPECT_TRUE(PumpUntil([window] { return window->Loaded(); }, 60000));
        }
        return window;
    }
    // The middle of character `column` of row `row` of the text area.
    static QPoint At(const TextView* view, int column, int row) {
        // Columns are counted in widths of "M", which holds for a fixed-width font. The point lies
        // a third of the way into the cell, nearer its left edge, so a press lands before the
        // character and not after it. With a cell of 10 pixels and a line spacing of 16, column 3
        // of row 2 gives x = 4 + 30 + 3 = 37 and y = 4 + 32 + 3 = 39.
        const QFontMetricsF metrics(view->font());
        const qreal cell = metrics.horizontalAdvance(QLatin1Char('M'));
        return QPoint(int(4 + cell * column + cell / 3),
                      4 + view->fontMetrics().lineSpacing() * row + 3);
    }

    TempHome home;
    std::vector<std::string> sorry;
    // A request for a file dialog is answered with no choice, so no dialog blocks a test. Messages
    // are gathered in `sorry` through `this`, so the services must not be used once the fixture is
    // gone.
    DocumentServices services{[](const FileDialogRequest&) { return std::nullopt; },
                              [this](const std::string& text) { sorry.push_back(text); }};
};

TEST_F(TextWindowTest, AQuarterGigabyteTextOpensAndCtrlEndShowsItsLastLine) {
    std::string block;
    // The loop ends with the first whole line that reaches 1 MiB, so the 256 copies written below
    // join at line ends and the line numbers start again in each.
    for (int i = 0; block.size() < (1u << 20); ++i)
        block += "line " + std::to_string(i) + " of the long text, with some more words after\n";
    {
        const int fd = open(home.File("big").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(write(fd, block.data(), block.size()), ssize_t(block.size()));
        const std::string last = "the last line\n";
        ASSERT_EQ(write(fd, last.data(), last.size()), ssize_t(last.size()));
        close(fd);
    }
    // OpenFile does not wait for the load, so the first line has to be readable however far the
    // reading has come.
    TextViewerWindow* window = OpenFile("big");
    ASSERT_NE(window, nullptr);
    TextView* view = window->Editor();
    EXPECT_EQ(view->LineText(0),
              QStringLiteral("line 0 of the long text, with some more words after"));
    EXPECT_EQ(view->FirstLineShown(), 0);

    // The key may arrive before the end of the text is known. The view must still stand at the end
    // once loading is done.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(PumpUntil([window] { return window->Loaded(); }, 60000));
    // The newline after the last line opens one more, empty line. So `lines - 1` is that empty
    // line and `lines - 2` is "the last line".
    const int64_t lines = view->Lines().LineCount();
    EXPECT_EQ(view->LastLineShown(), lines - 1);
    // The end has to sit at the bottom of a filled view, with earlier lines above it, and not at
    // the top of an empty one.
    EXPECT_LT(view->FirstLineShown(), lines - 2);
    EXPECT_EQ(view->LineText(lines - 2), QStringLiteral("the last line"));
    // The caret is an offset in bytes, so at the end it equals the size of the text.
    EXPECT_EQ(view->Selection().caret, view->Lines().Bytes().size());
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    // And back to the top.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->FirstLineShown(), 0);
}

// Above what may be mapped the window shows the first part, says so and
// offers Save As; the fetched file's name is gone at once and its space
// with the window.
TEST_F(TextWindowTest, TwoGigabytesUnderAnAddressSpaceLimitShowTheirFirstPart) {
    const std::string path = home.File("tmp/big.txt");
    ASSERT_EQ(mkdir(home.File("tmp").c_str(), 0700), 0);
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string first = "the first line\nthe second line\n";
        ASSERT_EQ(write(fd, first.data(), first.size()), ssize_t(first.size()));
        // This lengthens the file to 2 GiB without writing the rest, which reads as zero bytes.
        // The cast comes before the shift because 2 << 30 does not fit a 32-bit int.
        ASSERT_EQ(ftruncate(fd, off_t(2) << 30), 0);
        close(fd);
    }
    const std::string out = home.File("probe.out");
    // The window runs in a process of its own, so a limit on address space does not touch the test
    // program. The last argument is 1 GiB, half the size of the file.
    const int status =
        RunProgram({CORVANE_TEXT_WINDOW_PROBE, path, std::to_string(1u << 30)},
                   ProgramOptions().Output(out).ErrorToOutput(), std::chrono::seconds(100));
    const std::string printed = ReadFile(out);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("file left: no\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("loaded: yes\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("first line: the first line\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("notice: This document is too large to show whole: only its first "),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("of 2.0 GiB are shown. Save As keeps all of it.\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("windows after close: 0\n"), std::string::npos) << printed;
    const size_t shown = printed.find("shown bytes: ");
    ASSERT_NE(shown, std::string::npos) << printed;
    // 13 is the length of "shown bytes: ". stoull stops at the first character that is no digit,
    // so the rest of the output does no harm.
    const uint64_t bytes = std::stoull(printed.substr(shown + 13));
    // The part shown must be of real use, more than 1 MiB, and yet stay below the 1 GiB passed to
    // the probe.
    EXPECT_GT(bytes, 1u << 20);
    EXPECT_LT(bytes, uint64_t(1) << 30);
    EXPECT_EQ(DirectoryEntries(home.File("tmp")), std::vector<std::string>{});
}

TEST_F(TextWindowTest, MouseAndKeysSelectAndCopy) {
    TextViewerWindow* window = Open("first line\nsecond line\nthird\n");
    ASSERT_NE(window, nullptr);
    TextView* view = window->Editor();
    QWidget* area = view->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, At(view, 0, 1));
    QTest::mouseMove(area, At(view, 2, 2));
    QTest::mouseMove(area, At(view, 3, 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, At(view, 3, 2));
    // The drag runs from the start of row 1 to before column 3 of row 2, and the line end between
    // them counts as selected.
    EXPECT_EQ(view->SelectedText(), QStringLiteral("second line\nthi"));
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->SelectedText(), QStringLiteral("second line\nthir"));
    // The anchor stays at the start of row 1. The caret goes up from column 4 of "third" to column
    // 4 of "second line", which leaves "seco".
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(view->SelectedText(), QStringLiteral("seco"));
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view->SelectedText(), QStringLiteral("second line"));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("second line"));
    // A click alone selects nothing; a double click selects its word.
    QTest::mouseClick(area, Qt::LeftButton, {}, At(view, 2, 0));
    EXPECT_TRUE(view->Selection().Empty());
    // Column 8 is the "i" of "line", which begins at column 7 after "second ".
    QTest::mouseDClick(area, Qt::LeftButton, {}, At(view, 8, 1));
    EXPECT_EQ(view->SelectedText(), QStringLiteral("line"));
}

TEST_F(TextWindowTest, WordWrapLaysALongLineOverRows) {
    std::string words;
    // This makes a line of 3090 characters: 400 times "word" and a space, and 1090 digits. It is
    // far wider than the window.
    for (int i = 0; i < 400; ++i)
        words += "word" + std::to_string(i) + " ";
    TextViewerWindow* window = Open(words + "\nnext\n");
    ASSERT_NE(window, nullptr);
    TextView* view = window->Editor();
    // The text has three lines, counted from 0: the long one, "next" and the empty one after the
    // last newline. Unwrapped, they all fit.
    EXPECT_EQ(view->LastLineShown(), 2);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);

    window->SetWordWrap(true);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->LastLineShown(), 0); // its rows fill the view
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->LastLineShown(), 2);
    EXPECT_EQ(view->FirstLineShown(), 0); // the last rows of the long line
    // Two pages up from the end have to move by rows within the long line: it stays the first line
    // shown while the last line leaves the view.
    QTest::keyClick(view, Qt::Key_PageUp);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(view->FirstLineShown(), 0);
    EXPECT_LT(view->LastLineShown(), 2);
    EXPECT_FALSE(window->grab().isNull());
}

// The bytes decide for the whole text: one that is not UTF-8 past the
// first screen turns it all to Latin-1 once it is read.
TEST_F(TextWindowTest, ALatin1ByteLateInTheTextMakesItAllLatin1) {
    // The literal is split because a hex escape takes every hex digit after it, and the "e" would
    // become part of \x9F.
    std::string text = "Gr\xC3\xBC\xC3\x9F"
                       "e\n";
    // 4 MiB of filler put the deciding byte well past the first screen, so the window can show its
    // first line before that byte is read.
    while (text.size() < (4u << 20))
        text += "plain ASCII filler line\n";
    // 0xE9 would begin a three-byte character in UTF-8, and a newline cannot continue it, so the
    // text is not valid UTF-8.
    text += "caf\xE9\n";
    home.Write("doc", text);
    TextViewerWindow* window = OpenFile("doc", true);
    ASSERT_NE(window, nullptr);
    TextView* view = window->Editor();
    EXPECT_FALSE(window->Loaded());
    EXPECT_EQ(view->LineText(0), QString::fromUtf8("Grüße"));
    ASSERT_TRUE(PumpUntil([window] { return window->Loaded(); }));
    // Now each byte is a character of its own: the five letters read as UTF-8 become seven.
    EXPECT_EQ(view->LineText(0), QString::fromLatin1("Gr\xC3\xBC\xC3\x9F"
                                                     "e"));
    EXPECT_EQ(view->LineText(view->Lines().LineCount() - 2), QString::fromLatin1("caf\xE9"));
    // Found as shown.
    window->FindField()->setText(QString::fromLatin1("CAF\xC9"));
    // The field holds a capital É (0xC9) and the text a small é (0xE9), so the search has to
    // ignore case beyond ASCII too.
    EXPECT_TRUE(window->FindNext());
    EXPECT_EQ(view->SelectedText(), QString::fromLatin1("caf\xE9"));
}

} // namespace
} // namespace corvane::test
