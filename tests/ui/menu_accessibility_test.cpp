/*
 * Plays the part of a screen reader towards the window: it records the accessibility events Qt
 * sends and walks the interfaces of the menu view. The fixture puts its own update handler in
 * place for the length of a test, and the handler appends to the fixture's event list through a
 * global pointer. Tests call Start, show a menu, clear the list, send a key and then look for the
 * events that key should have caused. One more test opens the setup dialogs and looks for controls
 * without a name.
 */
#include "frame_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace corvane::test {
namespace {

// What readers were told: each event's type, the child it names, and that
// child's name at the time.
struct HeardEvent {
    QAccessible::Event type;
    // The line's index, or -1 when the event is about the list itself.
    int child;
    QString name;
};
// Qt's update handler is a plain function with no room for a context, so the running fixture is
// reached through this pointer. It is null between tests.
std::vector<HeardEvent>* heard = nullptr;

void Listen(QAccessibleEvent* event) {
    if (!heard)
        return;
    QString name;
    // The name is read now because the line may be gone or renamed by the time a test looks. An
    // event without an interface is still recorded, with an empty name.
    if (QAccessibleInterface* iface = event->accessibleInterface())
        name = iface->text(QAccessible::Name);
    heard->push_back({event->type(), event->child(), name});
}

class MenuAccessibility : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        heard = &events;
        QAccessible::setActive(true);
        // The handler that was there is kept so that TearDown can put it back.
        previous_ = QAccessible::installUpdateHandler(Listen);
    }
    void TearDown() override {
        // Comes before the frame is torn down, so that events from closing widgets no longer reach
        // Listen. The pointer is then cleared because the vector it names dies with the fixture.
        QAccessible::installUpdateHandler(previous_);
        heard = nullptr;
        FrameTest::TearDown();
    }

    // One line of each kind, in a menu shown from the cache.
    void ShowEveryKind() {
        // As the platform does once a reader is connected.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_NE(platform, nullptr);
        // QAccessible::isActive() asks the platform object, so its flag is set as well.
        platform->setActive(true);
        // This item is also the key: the menu is built for it, stored in the cache and then found
        // again by navigating to it. Names under .invalid never resolve, so nothing here can come
        // from a real server.
        CGopherDirItem source("Kinds", 70, "cache.invalid", "/kinds");
        auto menu = std::make_unique<CGopherMenu>(source);
        struct Line {
            char type;
            const char* name;
            const char* selector;
            char mark;
        };
        // The order matters, since the tests refer to these lines by index, from 0 for "Welcome"
        // to 6 for "Form". The mark '+' stands for Gopher+ views and '?' for a form.
        for (const Line& l : {Line{'i', "Welcome", "", 0}, Line{'1', "Docs", "/docs", '+'},
                              Line{'0', "Readme", "/readme", 0}, Line{'7', "Search", "/s", 0},
                              Line{'h', "Web", "URL:https://example.org/", 0},
                              Line{'3', "Oops", "", 0}, Line{'0', "Form", "/form", '?'}})
            CreateItem(l.type, l.name, 70, "cache.invalid", l.selector, l.mark, menu.get());
        frame->State().Cache().PutMenu(std::move(menu));
        ASSERT_TRUE(Navigate(source, true, -1));
        frame->RelayoutClient();
    }

    // Whether an event of `type` named line `child` since the last look.
    bool Heard(QAccessible::Event type, int child, const QString& name = QString()) const {
        // Searches everything recorded since the list was last cleared, in any order. An empty
        // name matches whatever name was heard.
        for (const HeardEvent& e : events) {
            if (e.type == type && e.child == child && (name.isEmpty() || e.name == name))
                return true;
        }
        return false;
    }

    std::vector<HeardEvent> events;

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(MenuAccessibility, TheMenuIsAListOfNamedAndDescribedLines) {
    Start();
    ShowEveryKind();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(frame->ClientArea());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::List);
    EXPECT_EQ(view->text(QAccessible::Name), frame->windowTitle());
    ASSERT_EQ(view->childCount(), 7);
    // Row i describes line i of ShowEveryKind. The description joins the kind of the line with its
    // mark, and for a web link it shows the selector without its "URL:" prefix.
    const struct {
        QAccessible::Role role;
        const char* name;
        const char* description;
    } lines[] = {
        {QAccessible::StaticText, "Welcome", "information"},
        {QAccessible::ListItem, "Docs", "directory, Gopher+ views available"},
        {QAccessible::ListItem, "Readme", "text document"},
        {QAccessible::ListItem, "Search", "search"},
        {QAccessible::ListItem, "Web", "web link https://example.org/"},
        {QAccessible::StaticText, "Oops", "error"},
        {QAccessible::ListItem, "Form", "text document, form"},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* line = view->child(i);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->role(), lines[i].role);
        EXPECT_EQ(line->text(QAccessible::Name), QString::fromLatin1(lines[i].name));
        EXPECT_EQ(line->text(QAccessible::Description), QString::fromLatin1(lines[i].description));
        EXPECT_EQ(line->parent(), view);
        EXPECT_EQ(view->indexOfChild(line), i);
        // Information and error lines are static text and cannot be selected; the other five can.
        EXPECT_EQ(line->state().selectable, lines[i].role == QAccessible::ListItem);
        EXPECT_FALSE(line->state().selected);
        // The line's place on screen is where it is drawn.
        const QRect drawn(
            frame->ClientArea()->mapToGlobal(QPoint(0, i * frame->Metrics().lineHeight)),
            QSize(frame->Metrics().textWidth, frame->Metrics().lineHeight));
        EXPECT_EQ(line->rect(), drawn);
        // Comparing pointers requires the view to hand out the same interface for a line by index
        // and by position.
        EXPECT_EQ(view->childAt(drawn.center().x(), drawn.center().y()), line);
    }
}

TEST_F(MenuAccessibility, ReadersHearTheSelectionFocusAndANewMenu) {
    Start();
    frame->activateWindow();
    // A widget has keyboard focus only in the active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ShowEveryKind();
    QWidget* client = frame->ClientArea();
    client->setFocus();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(client);
    // Forgets what showing the menu caused, so that only the key press can satisfy the checks.
    events.clear();

    // Down passes over the info line: the directory is selected and focused.
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    ASSERT_EQ(frame->State().SelectedLine(), 1);
    EXPECT_TRUE(Heard(QAccessible::Selection, 1, QStringLiteral("Docs")));
    EXPECT_TRUE(Heard(QAccessible::Focus, 1, QStringLiteral("Docs")));
    EXPECT_TRUE(view->child(1)->state().selected);
    EXPECT_TRUE(view->child(1)->state().focused);
    EXPECT_EQ(view->focusChild(), view->child(1));

    // Every arrow key tells of the line it reaches.
    events.clear();
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_TRUE(Heard(QAccessible::Focus, 2, QStringLiteral("Readme")));
    EXPECT_FALSE(view->child(1)->state().selected);
    events.clear();
    QTest::keyClick(client, Qt::Key_End);
    Settle();
    EXPECT_TRUE(Heard(QAccessible::Focus, 6, QStringLiteral("Form")));

    // Another menu: readers learn that the list changed. Line 0 leads back.
    events.clear();
    ShowBuiltMenu("Other", 40);
    EXPECT_TRUE(Heard(QAccessible::ObjectReorder, -1));
    EXPECT_EQ(view->childCount(), 41);
    EXPECT_EQ(view->child(0)->text(QAccessible::Name), QStringLiteral("Previous Menu ( Kinds )"));
    EXPECT_EQ(view->child(3)->text(QAccessible::Name), QStringLiteral("Other line 2"));
    EXPECT_EQ(view->child(3)->text(QAccessible::Description), QStringLiteral("text document"));
    // Scrolling tells of the lines now in view; those scrolled off are off screen.
    events.clear();
    QTest::keyClick(client, Qt::Key_PageDown);
    Settle();
    EXPECT_TRUE(Heard(QAccessible::VisibleDataChanged, -1));
    EXPECT_TRUE(view->child(0)->state().offscreen);
    // How far a page goes depends on the window and font, so the expected line is taken from the
    // state and not written as a number.
    EXPECT_TRUE(Heard(QAccessible::Focus, frame->State().SelectedLine()));
}

// Every field and button of the window and its dialogs is named, by a
// label beside it where one stands there.
TEST_F(MenuAccessibility, FieldsAndDialogControlsHaveNames) {
    Start();
    const auto name = [](QWidget* w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // A control without an interface yields an empty name and so counts as nameless.
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name(frame->AddressField()), QStringLiteral("Address"));
    EXPECT_EQ(name(frame->FindField()), QStringLiteral("Find in menu"));
    // No control of a dialog the window opens stays nameless.
    for (CommandId id : {CommandId::ViewerSetUp, CommandId::LanguageSetUp, CommandId::ServerSetUp,
                         CommandId::GopherSetUp}) {
        SCOPED_TRACE(ToInt(id));
        std::vector<QString> nameless;
        // Queued before the command is given, because it has to run while the dialog is open. It
        // fills the list and closes the dialog, and the list is read after Command returns.
        After(200, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                const bool field = qobject_cast<QLineEdit*>(control) ||
                                   qobject_cast<QAbstractItemView*>(control) ||
                                   qobject_cast<QAbstractButton*>(control);
                // Hidden controls are passed over, and a name made only of spaces counts as none.
                if (field && control->isVisible() && name(control).trimmed().isEmpty())
                    nameless.push_back(control->objectName());
            }
            dialog->close();
        });
        Command(id);
        EXPECT_TRUE(nameless.empty()) << nameless.size() << " nameless, first "
                                      << (nameless.empty() ? "" : nameless[0].toStdString());
    }
}

} // namespace
} // namespace corvane::test
