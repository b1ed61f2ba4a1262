/*
 * Drives QtDesktop through real Qt widgets and a connected socket pair: network waits inside
 * operations, message boxes, notes, run-time forms, pop-up menus and the file dialog. A call that
 * blocks in a modal loop is answered by a zero-delay timer queued just before it, which finds the
 * open window and clicks or types into it. Socket waits mostly run as operations of the desktop
 * while the test's own loop pumps events, so that timers, ticks and data can arrive. The fixture
 * supplies the main window and the sockets.
 */
#include "ui/qt_desktop.h"

#include <QPointer>

#include "ui/dialog_units.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace corvane {
namespace {

// Runs `action` with the active modal dialog (or pop-up) once it is open.
template <class T> void WhenOpen(std::function<void(T*)> action) {
    // Must be queued before the blocking call, whose own event loop then fires it with the window
    // already open. The action is copied because WhenOpen returns before the timer fires; whatever
    // the action holds by reference has to live until the blocking call is over.
    QTimer::singleShot(0, [action] {
        QWidget* top = QApplication::activePopupWidget();
        // A QMenu counts as the active pop-up and not as a modal widget, so both places are
        // searched.
        if (!top)
            top = QApplication::activeModalWidget();
        // A window of another type becomes null here. The assertion then leaves just this lambda,
        // not the test that queued it.
        T* widget = qobject_cast<T*>(top);
        ASSERT_NE(widget, nullptr);
        action(widget);
    });
}

// Gives a test a desktop with a main window and a connected socket pair, made afresh for each
// test.
class QtDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        // The desktop gets a plain pointer and the fixture stays the owner, so a test can destroy
        // the window by resetting `window`.
        desktop.SetMainWindow(window.get());
        // What is written to fds[1] becomes readable at fds[0], so a test decides exactly when a
        // wait finds data.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    }
    void TearDown() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::unique_ptr<QWidget> window;
    // Declared after the window, so it is destroyed first, while a window the test has not reset
    // still exists.
    QtDesktop desktop;
    // Starts at -1 so that TearDown, which also runs after a failed SetUp, closes no descriptor
    // that belongs to something else.
    int fds[2] = {-1, -1};
};

TEST_F(QtDesktopTest, InstallsItselfAsTheDesktop) {
    // The fixture makes no call that registers the desktop, so constructing it and giving it a
    // window must be enough.
    EXPECT_EQ(GetDesktop(), &desktop);
}

// Runs `body` as an operation of the desktop and the event loop until every
// operation has ended (false after five seconds).
bool RunOperation(QtDesktop& desktop, std::function<void()> body) {
    // The body may be suspended in a wait when Start returns; the loop below is what lets it go
    // on.
    desktop.WindowOperations().Start(std::move(body));
    QElapsedTimer clock;
    clock.start();
    // Counts the operations started earlier as well, so a test can start its own and then pass an
    // empty body to wait for them.
    while (desktop.WindowOperations().Running() > 0) {
        if (clock.elapsed() > 5000)
            return false;
        // Timers, ticks and socket events that wake a suspended operation are delivered here. The
        // 10 ms limit brings control back to the clock check above.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

TEST_F(QtDesktopTest, WaitPassEndsWhenTheSocketIsReady) {
    ASSERT_TRUE(RunOperation(desktop, [this] {
        // Data already there, and data that arrives during the pass.
        ASSERT_EQ(::write(fds[1], "x", 1), 1);
        // The byte was written before the pass, so no event has to arrive for the wait to end.
        EXPECT_TRUE(desktop.NetworkWaitPass(fds[0], POLLIN));
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Ready);
        char c;
        // A pass only reports readiness and leaves the byte in the socket. It is read here, or the
        // next pass would end on the old "x" and prove nothing about data that arrives later.
        ASSERT_EQ(::read(fds[0], &c, 1), 1);

        // Fires from the loop in RunOperation while this operation is suspended in the pass below.
        QTimer::singleShot(10, [this] { ASSERT_EQ(::write(fds[1], "y", 1), 1); });
        EXPECT_TRUE(desktop.NetworkWaitPass(fds[0], POLLIN));
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Ready);

        // A socket with room to write is ready for POLLOUT at once.
        EXPECT_TRUE(desktop.NetworkWaitPass(fds[1], POLLOUT));
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Ready);
    }));
}

TEST_F(QtDesktopTest, WaitPassEndsOnTheNextTickOrAStop) {
    ASSERT_TRUE(RunOperation(desktop, [this] {
        // Nothing is written to the socket in this test, so readiness cannot be what ends either
        // pass.
        QTimer::singleShot(10, [this] { desktop.NotifyTick(); });
        EXPECT_TRUE(desktop.NetworkWaitPass(fds[0], POLLIN));
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Tick);
        // Abort or End of any transfer ends the waits at once.
        QTimer::singleShot(10, [this] { desktop.StopRequested(); });
        EXPECT_TRUE(desktop.NetworkWaitPass(fds[0], POLLIN));
        // A stop is reported as Tick too, so LastWaitEnd alone does not tell the two apart.
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Tick);
    }));
}

TEST_F(QtDesktopTest, OperationsWaitSideBySideAndEndInTheOrderTheirDataComes) {
    // The second operation gets its own pair, so that data for one cannot wake the other as Ready.
    int other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
    std::vector<int> order;
    // The first operation's data comes last: the second one ends first and
    // the first goes on by itself, where nested waits ended inner first.
    desktop.WindowOperations().Start([&] {
        // A pass can also end by a tick or the fallback before data comes, so the operation asks
        // again until it sees Ready. A false result, given once the window is gone, leaves the
        // loop as well.
        while (desktop.NetworkWaitPass(fds[0], POLLIN) &&
               desktop.LastWaitEnd() != QtDesktop::WaitEnd::Ready) {
        }
        order.push_back(1);
    });
    desktop.WindowOperations().Start([&] {
        while (desktop.NetworkWaitPass(other[0], POLLIN) &&
               desktop.LastWaitEnd() != QtDesktop::WaitEnd::Ready) {
        }
        order.push_back(2);
    });
    // Both calls to Start have returned although neither operation has its data: they are
    // suspended, not finished.
    EXPECT_EQ(desktop.WindowOperations().Running(), 2);
    // "b" comes after 20 ms and lets the second operation push 2; "a" comes after 60 ms and lets
    // the first push 1, which gives {2, 1}.
    QTimer::singleShot(20, [&] { ASSERT_EQ(::write(other[1], "b", 1), 1); });
    QTimer::singleShot(60, [&] { ASSERT_EQ(::write(fds[1], "a", 1), 1); });
    // The empty body is there for the loop around it, which runs until the two earlier operations
    // have ended. They hold `order` and `other` by reference, so they must end before the test
    // returns.
    ASSERT_TRUE(RunOperation(desktop, [] {}));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    ::close(other[0]);
    ::close(other[1]);
}

TEST_F(QtDesktopTest, WithoutTicksAPassStillEnds) {
    ASSERT_TRUE(RunOperation(desktop, [this] {
        // With no data, tick or stop, the pass ends by its own time limit, so a waiting caller
        // still gets control back now and then.
        EXPECT_TRUE(desktop.NetworkWaitPass(fds[0], POLLIN));
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Fallback);
    }));
}

TEST_F(QtDesktopTest, OutsideAnOperationAPassPollsAndRunsNoEvents) {
    bool ran = false;
    // A probe: it is due at once, and would set `ran` as soon as one of the calls below ran the
    // event loop.
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(desktop.NetworkWaitPass(fds[0], POLLIN));
    EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Ready);
    // Inside an operation this call lets the window run its events; outside one it must leave the
    // probe waiting.
    desktop.DispatchPendingEvents();
    EXPECT_FALSE(ran);
    // Shows that the probe was due all along and was held back just because no events ran.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(QtDesktopTest, WaitPassIsFalseOnceTheWindowIsGone) {
    ASSERT_TRUE(RunOperation(desktop, [this] {
        // Destroys the main window while the operation is suspended in its wait, so the pass has
        // to notice the loss when it wakes.
        QTimer::singleShot(10, [this] { window.reset(); });
        EXPECT_FALSE(desktop.NetworkWaitPass(fds[0], POLLIN));
        EXPECT_EQ(desktop.LastWaitEnd(), QtDesktop::WaitEnd::Gone);
        EXPECT_TRUE(desktop.WindowGone());
        // Every later pass fails at once, and no box is shown any more.
        ASSERT_EQ(::write(fds[1], "x", 1), 1);
        // The byte just written makes the socket ready, yet the missing window decides and the
        // pass still fails.
        EXPECT_FALSE(desktop.NetworkWaitPass(fds[0], POLLIN));
        // No helper is queued to close a box here. The call has to answer by itself, and its
        // answer is Cancel, as if the user had declined.
        EXPECT_EQ(desktop.MessageBox("lost", "", BoxIcon::Warning, BoxButtons::OkCancel),
                  BoxAnswer::Cancel);
    }));
}

TEST(QtDesktopNoWindow, WaitPassIsFalseWithoutAMainWindow) {
    // Made without the fixture, which would have set a main window. The descriptor -1 is no open
    // socket, so the result must come from the missing window.
    QtDesktop desktop;
    EXPECT_FALSE(desktop.NetworkWaitPass(-1, POLLIN));
}

TEST_F(QtDesktopTest, DispatchPendingEventsLetsTheWindowRunAndComesBack) {
    bool ran = false, afterwards = false;
    ASSERT_TRUE(RunOperation(desktop, [&] {
        QTimer::singleShot(0, [&] { ran = true; });
        desktop.DispatchPendingEvents();
        // Taken right after the call, since `ran` would also turn true later in the loop of
        // RunOperation. The copy proves that the timer fired before DispatchPendingEvents came
        // back.
        afterwards = ran;
    }));
    EXPECT_TRUE(afterwards);
}

TEST_F(QtDesktopTest, ABoxAnOperationShowsStopsNoOtherOperation) {
    int waits = 0;
    bool waiting = true;
    BoxAnswer answer = BoxAnswer::Ok;
    // This operation is suspended while its box is open. Clearing `waiting` after the answer is
    // what ends the loop of the second operation.
    desktop.WindowOperations().Start([&] {
        answer = desktop.MessageBox("Save?", "", BoxIcon::Question, BoxButtons::YesNo);
        waiting = false;
    });
    // Passes that end while the box is open are counted, and the tenth clicks Yes. The count
    // equals 10 just once, so there is a single click.
    desktop.WindowOperations().Start([&] {
        // Ten ticks while the box stays open.
        while (waiting && desktop.NetworkWaitPass(fds[0], POLLIN))
            if (++waits == 10)
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    // Ends the passes early: at 5 ms a tick, ten of them take about 50 ms. The timer lives until
    // the loop below has seen both operations end.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { desktop.NotifyTick(); });
    ticks.start(5);
    ASSERT_TRUE(RunOperation(desktop, [] {}));
    EXPECT_GE(waits, 10);
    EXPECT_EQ(answer, BoxAnswer::Yes);
}

// A note is shown without blocking: the call returns with the box open,
// modal to nothing, and closing it deletes it.
TEST_F(QtDesktopTest, ANoteIsShownWithoutBlocking) {
    desktop.Note("This menu was cut after 1000000 entries", kSorryCaption);
    QCoreApplication::processEvents();
    // Found by its object name below the main window, which makes the note a child of that window.
    QMessageBox* note = window->findChild<QMessageBox*>(QStringLiteral("Note"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("This menu was cut after 1000000 entries"));
    EXPECT_EQ(note->windowTitle(), QString::fromLatin1(kSorryCaption));
    EXPECT_EQ(note->icon(), QMessageBox::Warning);
    // Turns null when the note is deleted, which a plain pointer could not show.
    QPointer<QMessageBox> watched(note);
    QTest::mouseClick(note->button(QMessageBox::Ok), Qt::LeftButton);
    // A widget that deletes itself on closing does so through a posted DeferredDelete event. It is
    // sent by hand because the test does not return to an event loop that would handle it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(QtDesktopTest, MessageBoxShowsTheTextAsItIsAndMapsTheAnswer) {
    // A set of buttons to show, the one to press and the answer the caller must get for it.
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton press;
        BoxAnswer answer;
    };
    const Case cases[] = {{BoxButtons::Ok, QMessageBox::Ok, BoxAnswer::Ok},
                          {BoxButtons::OkCancel, QMessageBox::Cancel, BoxAnswer::Cancel},
                          {BoxButtons::YesNo, QMessageBox::No, BoxAnswer::No},
                          {BoxButtons::YesNoCancel, QMessageBox::Yes, BoxAnswer::Yes}};
    for (const Case& c : cases) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The icon and format start with values the checks below reject, so those checks fail if
        // the action did not run.
        Qt::TextFormat format = Qt::AutoText;
        WhenOpen<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            format = box->textFormat();
            QTest::mouseClick(box->button(c.press), Qt::LeftButton);
        });
        // The text holds tags on purpose. Under Qt's automatic format "<b>Host</b>" would be drawn
        // as a bold word, while plain text keeps the tags visible.
        EXPECT_EQ(
            desktop.MessageBox("<b>Host</b> not found", kSorryCaption, BoxIcon::Warning, c.buttons),
            c.answer);
        EXPECT_EQ(text, QStringLiteral("<b>Host</b> not found"));
        EXPECT_EQ(title, QStringLiteral("I'm Sorry but"));
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// The box that offers to keep a document: "Save As…" (also Enter) or Close
// (also Escape).
TEST_F(QtDesktopTest, SaveAsBoxAnswersByItsButtons) {
    enum class Press { SaveAsButton, CloseButton, Enter, Escape };
    const std::pair<Press, BoxAnswer> cases[] = {{Press::SaveAsButton, BoxAnswer::SaveAs},
                                                 {Press::CloseButton, BoxAnswer::Cancel},
                                                 {Press::Enter, BoxAnswer::SaveAs},
                                                 {Press::Escape, BoxAnswer::Cancel}};
    for (const auto& [press, answer] : cases) {
        QString saveText;
        // `press` is a structured binding, which a C++17 lambda cannot capture by name alone,
        // hence the copy made in the capture list.
        WhenOpen<QMessageBox>([&, press = press](QMessageBox* box) {
            // Save As is looked up by object name; Close is a standard button, so button() can
            // find it.
            auto* saveAs = box->findChild<QPushButton*>(QStringLiteral("SaveAs"));
            ASSERT_NE(saveAs, nullptr);
            saveText = saveAs->text();
            switch (press) {
            case Press::SaveAsButton:
                QTest::mouseClick(saveAs, Qt::LeftButton);
                break;
            case Press::CloseButton:
                QTest::mouseClick(box->button(QMessageBox::Close), Qt::LeftButton);
                break;
            case Press::Enter:
                // The key goes to the box and not to a button, so the box's own default button has
                // to react. Escape below likewise tests the button chosen for closing.
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Press::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            }
        });
        EXPECT_EQ(desktop.MessageBox("No application opens it", kSorryCaption, BoxIcon::Warning,
                                     BoxButtons::SaveAsClose),
                  answer);
        // The ampersand makes A the shortcut letter, and the ellipsis is the single character
        // U+2026, not three dots.
        EXPECT_EQ(saveText, QString::fromUtf8("Save &As\u2026"));
    }
}

TEST_F(QtDesktopTest, EnterSaysNoToAYesNoQuestion) {
    // The default button is No, so a key pressed by habit does not agree to the question.
    WhenOpen<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(desktop.MessageBox("Send the local file?", "Gopher Server Asks", BoxIcon::Question,
                                 BoxButtons::YesNo),
              BoxAnswer::No);
}

TEST_F(QtDesktopTest, BoxIsWideEnoughForItsWholeCaption) {
    // The About box: a short text under a longer caption.
    int width = 0, needed = 0;
    WhenOpen<QMessageBox>([&](QMessageBox* box) {
        QFont bold = box->font();
        bold.setBold(true);
        // The title bar is outside the box's own layout, so its need is estimated: the caption's
        // width in bold plus 140 pixels. A caption 200 pixels wide would need a box of at least
        // 340.
        needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 140;
        width = box->width();
        // Closes the box after it has been measured, which lets the blocked MessageBox call
        // return.
        box->accept();
    });
    desktop.MessageBox("Corvane\nVersion 1", "About Corvane and a longer caption",
                       BoxIcon::Information, BoxButtons::Ok);
    // Proves that the action ran and the caption had a width; otherwise the next check would
    // compare 0 with 0 and pass.
    EXPECT_GT(needed, 140);
    EXPECT_GE(width, needed);
}

// The layout of a form with a question, four choices and a check box.
RuntimeDialog AskForm() {
    using namespace DialogStyle;
    // Positions and sizes are in dialog units, which depend on the font, and not in pixels.
    RuntimeDialog form{"Gopher Server Asks", 300, 106, {}};
    auto add = [&form](const char* cls, int id, unsigned style, const char* text, int x, int y,
                       int w, int h) {
        form.controls.push_back({cls, id, style, text, x, y, w, h});
    };
    // Controls with id -1 are decoration: the values that RunDialog returns have no entry for
    // them.
    add("static", -1, RightAligned, " Name?", 4, 5, 140, 9);
    add("edit", 101, Border | Group | TabStop, "Joe", 150, 5, 140, 12);
    // Group starts a new set of choices, and B to D join it because they lack the flag. The check
    // box further down carries Group again and so ends the set.
    add("button", 102, AutoRadioButton | Group | Checked, "A", 7, 30, 90, 10);
    add("button", 103, AutoRadioButton, "B", 102, 30, 90, 10);
    add("button", 104, AutoRadioButton, "C", 197, 30, 90, 10);
    add("button", 105, AutoRadioButton, "D", 7, 40, 90, 10);
    // Added after the choices it surrounds: it spans y 20 to 53 and they lie between 30 and 50. Qt
    // stacks later siblings on top, so it could cover them unless handled.
    add("button", -1, GroupBox, " Format?", 4, 20, 290, 33);
    add("button", 106, AutoCheckBox | Group | TabStop | Checked, " Include pictures", 4, 56, 290,
        9);
    add("edit", 107, Border | MultiLine | Scrollbars, "", 4, 68, 290, 12);
    add("edit", 108, Border | Password | TabStop, "", 150, 82, 140, 12);
    add("button", 1, DefaultPushButton | TabStop, "&Okay", 4, 96, 40, 12);
    add("button", 2, PushButton | TabStop, "&Cancel", 54, 96, 40, 12);
    return form;
}

// The object name is "control" and the id, so id 103 is found as "control103". The result is null
// if no child has both that name and the type T.
template <class T> T* Control(QWidget* dialog, int id) {
    return dialog->findChild<T*>(QStringLiteral("control%1").arg(id));
}

TEST_F(QtDesktopTest, RunDialogBuildsTheFormAndReturnsItsValues) {
    QRect radioB, expectedB;
    bool radioOnTop = false, passwordHidden = false;
    QString caption;
    WhenOpen<QDialog>([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        auto* b = Control<QRadioButton>(dialog, 103);
        ASSERT_NE(b, nullptr);
        radioB = b->geometry();
        // Converted with the dialog's own font, since the same units give other pixels under
        // another font.
        expectedB = DialogUnits(dialog->font()).Rect(102, 30, 90, 10);
        // The group box drawn around the choices does not take their clicks.
        radioOnTop = dialog->childAt(b->geometry().center()) == b;
        // A starts out checked, so this click must also clear it: 102 returns "0" and 103 returns
        // "1".
        QTest::mouseClick(b, Qt::LeftButton);
        Control<QLineEdit>(dialog, 101)->setText("Ann");
        // The box starts out checked, so one click turns it off and its value is "0".
        QTest::mouseClick(Control<QCheckBox>(dialog, 106), Qt::LeftButton);
        Control<QPlainTextEdit>(dialog, 107)->setPlainText("one\ntwo\nthree");
        auto* secret = Control<QLineEdit>(dialog, 108);
        passwordHidden = secret->echoMode() == QLineEdit::Password;
        secret->setText("pw");
        // Comes last because it closes the dialog and lets RunDialog collect the values.
        QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    auto values = desktop.RunDialog(AskForm());
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(caption, QStringLiteral("Gopher Server Asks"));
    EXPECT_EQ(radioB, expectedB);
    EXPECT_TRUE(radioOnTop);
    EXPECT_TRUE(passwordHidden);
    // One entry for each edit, choice and check box, by id; the push buttons 1 and 2 give none.
    // Line breaks typed as "\n" come back as "\r\n".
    const DialogValues expected = {{101, "Ann"},
                                   {102, "0"},
                                   {103, "1"},
                                   {104, "0"},
                                   {105, "0"},
                                   {106, "0"},
                                   {107, "one\r\ntwo\r\nthree"},
                                   {108, "pw"}};
    EXPECT_EQ(*values, expected);
}

TEST_F(QtDesktopTest, RunDialogCancelGivesNothing) {
    WhenOpen<QDialog>([](QDialog* dialog) {
        // The initial states the form asked for.
        EXPECT_TRUE(Control<QRadioButton>(dialog, 102)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, 106)->isChecked());
        EXPECT_EQ(Control<QLineEdit>(dialog, 101)->text(), QStringLiteral("Joe"));
        QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
    });
    // An empty result tells a cancelled form from one accepted with its fields unchanged.
    EXPECT_FALSE(desktop.RunDialog(AskForm()).has_value());
}

TEST_F(QtDesktopTest, PopupMenuGivesTheChosenIdFromASubMenu) {
    // An entry has a text, an id and its sub-entries. An empty text makes a separator, and an
    // entry with sub-entries opens a sub-menu, so its own id of 0 is not a choice.
    const std::vector<PopupEntry> entries = {
        {"Info", 153, {}},
        {"", 0, {}},
        {"Views", 0, {{"text/plain", 251, {}}, {"application/pdf", 252, {}}}},
    };
    WhenOpen<QMenu>([](QMenu* menu) {
        ASSERT_EQ(menu->actions().size(), 3);
        EXPECT_TRUE(menu->actions()[1]->isSeparator());
        QMenu* views = menu->actions()[2]->menu();
        ASSERT_NE(views, nullptr);
        menu->setActiveAction(menu->actions()[2]);
        QTest::keyClick(menu, Qt::Key_Right);
        // The keys for the sub-menu wait for one more turn of the event loop, so that it is open.
        // Right has already marked "text/plain", so Down moves to "application/pdf" and Return
        // picks 252. The pointer is copied because the outer lambda has returned by then.
        QTimer::singleShot(0, [views] {
            QTest::keyClick(views, Qt::Key_Down);
            QTest::keyClick(views, Qt::Key_Return);
        });
    });
    EXPECT_EQ(desktop.PopupMenu(50, 50, entries), 252);

    WhenOpen<QMenu>([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    // 0 means that nothing was chosen, so a real entry needs another id.
    EXPECT_EQ(desktop.PopupMenu(50, 50, entries), 0);
}

TEST_F(QtDesktopTest, SaveDialogAppendsTheDefaultExtension) {
    QTemporaryDir dir;
    FileDialogRequest request;
    request.save = true;
    request.filters = {{"Bookmark Files", "*.gbm"}, {"All Files", "*.*"}};
    request.defaultExtension = "gbm";
    request.initialDirectory = dir.path().toStdString();
    // The new directory is empty, so no file "marks.gbm" exists and no question about overwriting
    // interrupts the test.
    request.overwritePrompt = true;
    QStringList filters;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // "fileNameEdit" is the name inside Qt's own file dialog; a native one would have no such
        // child.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("marks");
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    auto chosen = desktop.ChooseFile(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir.filePath("marks.gbm").toStdString());
    EXPECT_EQ(filters, (QStringList{"Bookmark Files (*.gbm)", "All Files (*.*)"}));
}

TEST(QtDesktopText, FiltersAndDisplayText) {
    // Semicolons between patterns become blanks. "Links (*.gop)" already shows its pattern and is
    // left alone, while "(plain)" is no pattern, so "(*.not)" is added after it.
    EXPECT_EQ(
        FileDialogFilter(
            {{"Text", "*.txt;*.doc"}, {"Links (*.gop)", "*.gop"}, {"Notes (plain)", "*.not"}}),
        QStringLiteral("Text (*.txt *.doc);;Links (*.gop);;Notes (plain) (*.not)"));
    // The bytes C3 A9 are the UTF-8 form of é. A lone E9 starts a sequence that is never finished,
    // so it is read as Latin-1 and gives the same letter.
    EXPECT_EQ(ToDisplayText("Caf\xc3\xa9"), QString::fromUtf8("Caf\xc3\xa9"));
    // Bytes that are not UTF-8 are read as Latin-1, none lost.
    EXPECT_EQ(ToDisplayText("Caf\xe9"), QString::fromLatin1("Caf\xe9"));
}

} // namespace
} // namespace corvane
