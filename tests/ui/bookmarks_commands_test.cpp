// The bookmark commands of the window: marking, removing, clearing, the
// "Create / Edit Bookmark" dialog, and the checks at close and start-up.
#include "frame_fixture.h"

#include "browser/browser_state.h"
#include "dialogs_test_support.h"
#include "items/item_images.h"
#include "ui/dialogs/bookmark_edit_dialog.h"

#include <QCheckBox>

namespace corvane::test {
namespace {

using Edit = CGopherBookmarkEdit;

// The tests drive the window through Command and read the result from frame->State(), while
// `desktop` counts beeps, records message boxes and supplies the answers to them.
class BookmarkCommands : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Start();
    }

    // Appends straight to the list, without any command. "One" becomes host "h", port 70 and
    // selector "/One", values the dialog cases below count on.
    void AddMarks(std::initializer_list<const char*> names) {
        for (const char* name : names)
            frame->State().Bookmarks().Append(
                std::make_unique<CGopherDirItem>(name, 70, "h", std::string("/") + name));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < frame->State().Bookmarks().Count(); ++i)
            names.push_back(frame->State().Bookmarks().At(i)->displayName);
        return names;
    }

    // Selects `line` of the list shown with the Down arrow.
    void SelectLine(int line) {
        for (int i = 0; i <= line; ++i)
            Command(CommandId::SelectNextLine);
        ASSERT_EQ(frame->State().SelectedLine(), line);
    }
};

TEST_F(BookmarkCommands, MarkItemAndMarkMenuAddClones) {
    CGopherMenu* a = ShowBuiltMenu("A", 3);
    Command(CommandId::MarkItem);
    EXPECT_EQ(desktop.beeps, 1); // no line selected
    EXPECT_EQ(frame->State().Bookmarks().Count(), 0);

    SelectLine(1);
    Command(CommandId::MarkItem);
    Command(CommandId::MarkMenu);
    // Mark Item added the selected line at index 0, then Mark Menu added the menu itself, as an
    // item of type '1', at index 1.
    ASSERT_EQ(frame->State().Bookmarks().Count(), 2);
    EXPECT_NE(frame->State().Bookmarks().At(0), a->At(1)); // a copy, not the menu's own item
    EXPECT_EQ(frame->State().Bookmarks().At(0)->displayName, "A line 1");
    EXPECT_EQ(frame->State().Bookmarks().At(0)->selector, "/A/1");
    EXPECT_EQ(frame->State().Bookmarks().At(1)->type, '1');
    EXPECT_EQ(frame->State().Bookmarks().At(1)->displayName, "A");
    EXPECT_EQ(frame->State().Bookmarks().At(1)->selector, "/A");
    EXPECT_NE(frame->State().Bookmarks().changeCount, 0);

    // The "Previous Menu" line is marked as the item it leads to.
    ShowBuiltMenu("B", 1);
    ASSERT_TRUE(frame->State().PreviousShown());
    SelectLine(0);
    Command(CommandId::MarkItem);
    ASSERT_EQ(frame->State().Bookmarks().Count(), 3);
    const CGopherItem* back = frame->State().Bookmarks().At(2);
    EXPECT_EQ(back->displayName, "A");
    // The copy must look like any menu of type '1', not like the line it was marked from.
    EXPECT_EQ(back->GetIcon(), LookOfType('1').icon);
    EXPECT_EQ(back->GetIconPressed(), LookOfType('1').iconPressed);

    // The lists come from no item: Mark Menu has nothing to mark there.
    Command(CommandId::ShowBookmarks);
    Command(CommandId::MarkMenu);
    EXPECT_EQ(frame->State().Bookmarks().Count(), 3);
    // The second beep of the test; the first came from marking with no line selected.
    EXPECT_EQ(desktop.beeps, 2);
}

TEST_F(BookmarkCommands, RemoveTakesTheSelectedBookmarkOnlyWhileTheListIsShown) {
    AddMarks({"One", "Two", "Three"});
    ShowBuiltMenu("A", 3);
    SelectLine(1);
    // The bookmark list has an entry at index 1 too, so this shows that the command depends on
    // which list is on screen, not merely on a valid index.
    Command(CommandId::RemoveBookmark); // line 1 of a fetched menu is no bookmark
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(desktop.beeps, 1);

    Command(CommandId::ShowBookmarks);
    // The right list is shown now, but no line of it is selected, so the command beeps again.
    Command(CommandId::RemoveBookmark);
    EXPECT_EQ(desktop.beeps, 2);
    SelectLine(1);
    EXPECT_TRUE(frame->CommandAction(CommandId::RemoveBookmark)->isEnabled());
    // Set to zero so that the nonzero count checked below can only come from the removal.
    frame->State().Bookmarks().changeCount = 0;
    Command(CommandId::RemoveBookmark);
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Three"}));
    // The selection is dropped and does not move on to "Three", so a repeated command cannot
    // remove a second bookmark.
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    EXPECT_FALSE(frame->CommandAction(CommandId::RemoveBookmark)->isEnabled());
    EXPECT_NE(frame->State().Bookmarks().changeCount, 0);
    EXPECT_EQ(frame->LineCount(), 2);
}

TEST_F(BookmarkCommands, ClearAllOffersToSaveAndCancelKeepsTheList) {
    AddMarks({"One", "Two"});
    Command(CommandId::ShowBookmarks);
    SelectLine(1);
    // The answer is queued before the command, because the box is answered while the command runs.
    desktop.boxAnswers = {BoxAnswer::Cancel};
    Command(CommandId::ClearBookmarks);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Do you wish to save the menu Book Marks [Untitled]");
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two"}));
    // Cancel keeps the bookmarks and their unsaved state, yet the selection is lost all the same.
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    EXPECT_NE(frame->State().Bookmarks().changeCount, 0);

    desktop.boxAnswers = {BoxAnswer::No};
    Command(CommandId::ClearBookmarks);
    EXPECT_EQ(frame->State().Bookmarks().Count(), 0);
    // No discards the changes, so the emptied list counts as unmodified.
    EXPECT_EQ(frame->State().Bookmarks().changeCount, 0);
    EXPECT_EQ(frame->State().Bookmarks().title, "Book Marks [Untitled]");
    EXPECT_EQ(WindowTitle(), "Book Marks [Untitled]");
    EXPECT_EQ(frame->LineCount(), 0);
}

// One run of the dialog and the state expected after it. The cases share one list and run in
// order, so each builds on the results of those before it: "Renamed" from the second case is still
// there in the third and fourth.
struct DialogCase {
    const char* name;
    int editLine;                               // -1: Create Bookmark
    std::vector<std::pair<int, QString>> typed; // edit id, text
    // A click toggles a check box, so clicking one that the bookmark already has set clears it.
    // The button comes last because it closes the dialog.
    std::vector<int> clicked;                   // check boxes, then the button
    std::vector<std::string> namesAfter;
    // The bookmark the dialog made, at `madeAt`.
    int madeAt;
    char type;
    std::string host, selector;
    uint16_t port;
    bool plus, ask;
};

TEST_F(BookmarkCommands, BookmarkDialogCreatesAndReplaces) {
    // The typed values probe the parsing: " 7070x" gives 7070, since the leading space is skipped
    // and the letter ends the number; "none" gives 0; "7dir" gives type '7'. Fields that are not
    // typed into keep the bookmark's old values, such as port 71 in the third case.
    const std::vector<DialogCase> cases = {
        {"create: both boxes give the ASK mark, the first type character counts",
         -1,
         {{Edit::kDescription, "New one"},
          {Edit::kHost, "h.example"},
          {Edit::kPort, " 7070x"},
          {Edit::kSelector, "/s"},
          {Edit::kType, "7dir"}},
         {Edit::kGopherPlus, Edit::kAskItem, Edit::kOkay},
         {"One", "Plus", "New one"},
         2,
         '7',
         "h.example",
         "/s",
         7070,
         true,
         true},
        {"edit: a port without digits is 0",
         0,
         {{Edit::kDescription, "Renamed"}, {Edit::kPort, "none"}},
         {Edit::kGopherPlus, Edit::kOkay},
         {"Renamed", "Plus", "New one"},
         0,
         '1',
         "h",
         "/One",
         0,
         true,
         false},
        {"edit: clearing the boxes and the type",
         1,
         {{Edit::kType, ""}, {Edit::kHost, ""}},
         {Edit::kGopherPlus, Edit::kAskItem, Edit::kOkay},
         {"Renamed", "Plus", "New one"},
         1,
         '\0',
         "",
         "/Plus",
         71,
         false,
         false},
        {"cancel changes nothing",
         2,
         {{Edit::kDescription, "Ignored"}},
         {Edit::kCancel},
         {"Renamed", "Plus", "New one"},
         2,
         '7',
         "h.example",
         "/s",
         7070,
         true,
         true},
    };
    AddMarks({"One"});
    // The '?' gives this bookmark both the Gopher+ and the ASK mark, so the two clicks in the
    // third case turn them off.
    CreateItem('0', "Plus", 71, "h", "/Plus", '?', &frame->State().Bookmarks());
    Command(CommandId::ShowBookmarks);
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // `before` is used only in the callback, ahead of the clicks. Afterwards the bookmark is
        // fetched anew by index, as OK may have put another object in its place.
        CGopherItem* before =
            c.editLine == -1 ? nullptr : frame->State().Bookmarks().At(c.editLine);
        const int countBefore = frame->State().Bookmarks().Count();
        const uint16_t changesBefore = frame->State().Bookmarks().changeCount;
        bool opened = false;
        // Registered before the command is sent, because the command opens a modal dialog and
        // returns only once it is closed. `opened` proves that the callback ran; without it, a
        // dialog that never appeared would skip the checks inside.
        WhenModal<Edit>([&](Edit* dialog) {
            opened = true;
            EXPECT_EQ(dialog->windowTitle(), "Create / Edit Bookmark");
            if (before) {
                EXPECT_EQ(TextOf(dialog, Edit::kDescription).toStdString(), before->displayName);
                EXPECT_EQ(TextOf(dialog, Edit::kHost).toStdString(), before->host);
                EXPECT_EQ(TextOf(dialog, Edit::kPort).toStdString(), std::to_string(before->port));
                EXPECT_EQ(TextOf(dialog, Edit::kSelector).toStdString(), before->selector);
                EXPECT_EQ(TextOf(dialog, Edit::kType).toStdString(), std::string(1, before->type));
                EXPECT_EQ(IsChecked(dialog, Edit::kGopherPlus), before->Has(GopherPlus));
                EXPECT_EQ(IsChecked(dialog, Edit::kAskItem), before->Has(HasAsk));
            } else {
                // Creating starts from blank fields and clear boxes, with nothing taken over from
                // the list.
                for (int id :
                     {Edit::kDescription, Edit::kHost, Edit::kPort, Edit::kSelector, Edit::kType})
                    EXPECT_EQ(TextOf(dialog, id), "") << id;
                EXPECT_FALSE(IsChecked(dialog, Edit::kGopherPlus));
                EXPECT_FALSE(IsChecked(dialog, Edit::kAskItem));
            }
            for (const auto& [id, text] : c.typed)
                Type(dialog, id, text);
            if (c.editLine == -1) // for people to look at
                dialog->grab().save(QStringLiteral(CORVANE_TEST_BINARY_DIR "/bookmark_edit.png"));
            for (int id : c.clicked)
                Click(dialog, id);
        });
        if (c.editLine == -1) {
            Command(CommandId::CreateBookmark);
        } else {
            // Selects through the state, not with key presses, so it works whatever selection the
            // previous case left.
            frame->State().Select(static_cast<int16_t>(c.editLine));
            Command(CommandId::EditBookmark);
        }
        EXPECT_TRUE(opened);
        EXPECT_EQ(Names(), c.namesAfter);
        EXPECT_EQ(frame->LineCount(), static_cast<int>(c.namesAfter.size()));
        const bool cancelled = c.clicked.back() == Edit::kCancel;
        // Compares two truths: the change count stays the same exactly when the case was
        // cancelled.
        EXPECT_EQ(frame->State().Bookmarks().changeCount == changesBefore, cancelled);
        // Creating adds one bookmark. Editing keeps the count, so the edited one is replaced where
        // it stands.
        EXPECT_EQ(frame->State().Bookmarks().Count(), countBefore + (c.editLine == -1 ? 1 : 0));
        const CGopherItem* made = frame->State().Bookmarks().At(c.madeAt);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type, c.type);
        EXPECT_EQ(made->host, c.host);
        EXPECT_EQ(made->selector, c.selector);
        EXPECT_EQ(made->port, c.port);
        EXPECT_EQ(made->Has(GopherPlus), c.plus);
        EXPECT_EQ(made->Has(HasAsk), c.ask);
    }

    // Edit needs a selected bookmark.
    frame->State().Select(-1);
    Command(CommandId::EditBookmark);
    // The count is 1 for the whole test, so none of the four cases above beeped.
    EXPECT_EQ(desktop.beeps, 1);
}

// Each field is given more than it takes: of 300, 60, 13 and 600 characters, 254, 49, 9 and 499
// are kept.
TEST_F(BookmarkCommands, BookmarkDialogReadsAtMostItsLimits) {
    WhenModal<Edit>([](Edit* dialog) {
        Type(dialog, Edit::kDescription, QString(300, QLatin1Char('d')));
        Type(dialog, Edit::kHost, QString(60, QLatin1Char('h')));
        Type(dialog, Edit::kPort, QStringLiteral("1234567890123"));
        Type(dialog, Edit::kSelector, QString(600, QLatin1Char('s')));
        Click(dialog, Edit::kOkay);
    });
    Command(CommandId::CreateBookmark);
    ASSERT_EQ(frame->State().Bookmarks().Count(), 1);
    const CGopherItem* made = frame->State().Bookmarks().At(0);
    EXPECT_EQ(made->displayName, std::string(254, 'd'));
    EXPECT_EQ(made->host, std::string(49, 'h'));
    // 123456789 does not fit in 16 bits; its remainder modulo 65536, 52501, is what is stored.
    EXPECT_EQ(made->port, static_cast<uint16_t>(123456789)); // 9 characters, 16 bits kept
    EXPECT_EQ(made->selector, std::string(499, 's'));
}

TEST_F(BookmarkCommands, ExitWithAModifiedListAndCancelKeepsTheWindowOpen) {
    AddMarks({"One"});
    // Appending a bookmark is enough to make the list count as modified, so Exit asks before
    // closing.
    desktop.boxAnswers = {BoxAnswer::Cancel};
    Command(CommandId::Exit);
    EXPECT_FALSE(frame->IsClosed());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(Names(), std::vector<std::string>{"One"});
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, "Menu not Saved");

    // The cancelled exit left the list modified, so a second Exit asks again and needs its own
    // answer.
    desktop.boxAnswers = {BoxAnswer::No};
    Command(CommandId::Exit);
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_TRUE(desktop.fileRequests.empty()); // No closes without saving
}

TEST_F(BookmarkCommands, InitialBookmarkFileThatCannotBeOpenedIsReported) {
    // SetUp has already started a window. It is dropped and a new one started after the setting is
    // written, because the initial bookmark file is opened at start-up.
    frame.reset();
    const std::string missing = home.File("gone.gbm");
    SetIni("Menus", "InitialBookMarks", missing);
    Start();
    // The failure is reported once, and the window still comes up with an empty, untitled list.
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Could not open menu file: " + missing);
    EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
    EXPECT_EQ(frame->State().Bookmarks().Count(), 0);
    EXPECT_EQ(frame->State().Bookmarks().title, "Book Marks [Untitled]");
}

} // namespace
} // namespace corvane::test
