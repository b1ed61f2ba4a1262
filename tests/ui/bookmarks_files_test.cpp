// Bookmark files through the window's commands: save, load, append, the
// save offer, and files that are damaged or not files at all.
#include "frame_fixture.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace corvane::test {
namespace {

// What a bookmark file keeps of an item.
struct Fields {
    // The members stand in the order in which the braced list in FieldsOf fills them, so a member
    // added or moved here has to change there too. Several neighbours are plain strings, and two
    // of them swapped would still compile.
    char type;
    std::string name, selector, searchWords, host;
    uint16_t port;
    bool plus, ask;
    // Compares member by member, so a new member takes part without more code. Lists are compared
    // as vectors of these, which makes the order of the items count as well.
    bool operator==(const Fields&) const = default;
};

// GoogleTest finds this overload through the argument's type and prints with it when a comparison
// fails. Without it the report would show the raw bytes of the struct.
void PrintTo(const Fields& f, std::ostream* os) {
    *os << "{'" << f.type << "' " << f.name << " | " << f.selector << " | " << f.searchWords
        << " | " << f.host << ":" << f.port << (f.plus ? " +" : "") << (f.ask ? " ?" : "") << "}";
}

// The pointer form of dynamic_cast gives null for an item that is no index item, and such an item
// gets empty search words.
Fields FieldsOf(const CGopherItem& item) {
    const auto* index = dynamic_cast<const CGopherIndexItem*>(&item);
    return {item.type, item.displayName, item.selector,        index ? index->searchWords : "",
            item.host, item.port,        item.Has(GopherPlus), item.Has(HasAsk)};
}

// Copies the values out of the items, so the result outlives them. The round trip test needs that:
// it takes the values before the save and compares them after the list has been cleared and loaded
// again.
std::vector<Fields> FieldsOf(const CGopherMenu& list) {
    std::vector<Fields> all;
    for (int i = 0; i < list.Count(); ++i)
        all.push_back(FieldsOf(*list.At(i)));
    return all;
}

// The first record is 59 bytes long and the second 63. DamagedFilesLoadWhatTheyHold cuts this text
// after 100 bytes, so a change to any field moves that cut.
const char* const kTwoRecords = "#\r\nType=1\r\nName=First\r\nPath=/one\r\nHost=h.example\r\n"
                                "Port=70\r\n#\r\nType=0+\r\nName=Second\r\nPath=/two\r\n"
                                "Host=h.example\r\nPort=7070\r\n";

class BookmarkFiles : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Start();
        Command(CommandId::ShowBookmarks); // the list shown, so the window title follows it
    }

    // Appends straight to the list without a command, so no dialog comes up, but the list counts
    // as modified afterwards. AddMark("Later") is saved as Type=1, Name=Later, Path=/Later,
    // Host=h, Port=70, and the expected file texts below depend on these values.
    void AddMark(const std::string& name) {
        frame->State().Bookmarks().Append(
            std::make_unique<CGopherDirItem>(name, 70, "h", "/" + name));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < frame->State().Bookmarks().Count(); ++i)
            names.push_back(frame->State().Bookmarks().At(i)->displayName);
        return names;
    }

    // The iterator returns entries in no fixed order, so they are sorted to let two snapshots be
    // compared with ==. It does not go down into subdirectories.
    std::vector<std::string> DirectoryEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BookmarkFiles, SavedListReadsBackWithTheSameItemsInOrder) {
    CGopherMenu& list = frame->State().Bookmarks();
    // The items differ in what could get lost on the way: an empty selector, the '+' and '?'
    // marks, search words after a tab, port 0, a space in the path and a name whose last byte,
    // 0xff, is not valid UTF-8.
    CreateItem('1', "Main", 70, "10.1.2.3", "", '\0', &list);
    CreateItem('0', "About it", 7070, "gopher.example", "/about.txt", '+', &list);
    CreateItem('1', "Form", 70, "h", "/ask", '?', &list);
    CreateItem('7', "Search", 70, "h", "/find\tcats dogs", '+', &list);
    CreateItem('8', "Terminal", 23, "h", "", '\0', &list);
    CreateItem('I', "Bild \xc3\xbc\xff", 0, "h", "/p ic", '\0', &list);
    const std::vector<Fields> before = FieldsOf(list);

    const std::string path = home.File("round.gbm");
    // Answers are queued before the command runs, and each file dialog takes the next one. With
    // none left the dialog counts as cancelled, which later tests use.
    desktop.fileAnswers = {path};
    Command(CommandId::SaveBookmarksAs);
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    // A copy, not a reference: the load further down adds a second request, and a growing
    // container may move its elements.
    const FileDialogRequest save = desktop.fileRequests[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.filters, (std::vector<std::pair<std::string, std::string>>{
                                {"Gopher Book Marks (*.gbm)", "*.gbm"}}));
    EXPECT_EQ(save.defaultExtension, "gbm");              // a name typed without one gets ".gbm"
    EXPECT_EQ(save.initialDirectory, WindowsDirectory()); // the settings directory
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_TRUE(save.hideReadOnly);
    EXPECT_TRUE(desktop.boxes.empty());
    // A count of 0 means nothing is unsaved. The ClearBookmarks below depends on it, since a
    // modified list would bring up the save offer.
    EXPECT_EQ(list.changeCount, 0);
    EXPECT_EQ(list.title, "Book Marks [" + path + "]");
    EXPECT_EQ(WindowTitle(), "Book Marks [" + path + "]");

    // Link records, CR LF throughout, nothing before, between or after them.
    const std::string file = home.Read("round.gbm");
    EXPECT_TRUE(file.starts_with("#\r\nType=1\r\nName=Main\r\nPath=\r\nHost=10.1.2.3\r\nPort=70\r\n"
                                 "#\r\nType=0+\r\nName=About it\r\n"));
    EXPECT_NE(file.find("Type=1?\r\n"), std::string::npos);
    EXPECT_NE(file.find("Type=7+\r\nName=Search\r\nPath=/find\tcats dogs\r\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with("Host=h\r\nPort=0\r\n"));
    size_t lineFeeds = 0, crLfs = 0;
    // Counts all line feeds and those that follow a carriage return; equal counts mean that no
    // bare LF was written. Each record has six lines (the '#' line and five fields), so the six
    // items give 36.
    for (size_t i = 0; i < file.size(); ++i) {
        lineFeeds += file[i] == '\n';
        crLfs += file[i] == '\n' && i > 0 && file[i - 1] == '\r';
    }
    EXPECT_EQ(lineFeeds, crLfs);
    EXPECT_EQ(lineFeeds, 6u * before.size());

    // Clear All (the list is clean, so no offer), then Load.
    Command(CommandId::ClearBookmarks);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(WindowTitle(), "Book Marks [Untitled]");
    desktop.fileAnswers = {path};
    Command(CommandId::LoadBookmarks);
    ASSERT_EQ(desktop.fileRequests.size(), 2u);
    EXPECT_FALSE(desktop.fileRequests[1].save);
    EXPECT_FALSE(desktop.fileRequests[1].overwritePrompt);
    EXPECT_EQ(desktop.fileRequests[1].filters, save.filters);
    EXPECT_EQ(FieldsOf(list), before);
    EXPECT_EQ(list.changeCount, 0);
    EXPECT_EQ(list.fileName, path);
    EXPECT_EQ(WindowTitle(), "Book Marks [" + path + "]");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BookmarkFiles, EmptyListGivesAnEmptyFileAndTheNextSaveNeedsNoDialog) {
    const std::string path = home.File("empty.gbm");
    desktop.fileAnswers = {path};
    Command(CommandId::SaveBookmarks); // untitled: the save dialog
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(home.Read("empty.gbm"), "");
    EXPECT_EQ(WindowTitle(), "Book Marks [" + path + "]");

    // An empty file is a valid list of no items, not an error. The list takes the file's name from
    // it, and that name lets the next SaveBookmarks write without a dialog.
    desktop.fileAnswers = {path};
    Command(CommandId::LoadBookmarks);
    EXPECT_EQ(frame->State().Bookmarks().Count(), 0);
    EXPECT_EQ(frame->State().Bookmarks().title, "Book Marks [" + path + "]");

    AddMark("Later");
    Command(CommandId::SaveBookmarks); // titled: written without a dialog
    EXPECT_EQ(desktop.fileRequests.size(), 2u);
    EXPECT_EQ(home.Read("empty.gbm"),
              "#\r\nType=1\r\nName=Later\r\nPath=/Later\r\nHost=h\r\nPort=70\r\n");
    EXPECT_EQ(frame->State().Bookmarks().changeCount, 0);

    // Save As always asks; cancelling it writes nothing.
    AddMark("More");
    // No file answer is left, so this dialog is cancelled. The request count still goes from 2 to
    // 3, while the file keeps its single record and the list stays modified.
    Command(CommandId::SaveBookmarksAs);
    EXPECT_EQ(desktop.fileRequests.size(), 3u);
    EXPECT_NE(frame->State().Bookmarks().changeCount, 0);
    EXPECT_EQ(home.Read("empty.gbm"),
              "#\r\nType=1\r\nName=Later\r\nPath=/Later\r\nHost=h\r\nPort=70\r\n");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BookmarkFiles, FailedSaveKeepsThePreviousFileAndTheListModified) {
    const std::string path = home.File("keep.gbm");
    home.Write("keep.gbm", kTwoRecords);
    desktop.fileAnswers = {path};
    Command(CommandId::LoadBookmarks);
    ASSERT_EQ(frame->State().Bookmarks().Count(), 2);
    // Together with the two loaded records this makes the 42 items expected below, and leaves the
    // list modified with a file name of its own.
    for (int i = 0; i < 40; ++i)
        AddMark("Mark " + std::to_string(i));
    // Taken before any save is tried, so that an extra file left by a failed one shows up as a
    // difference.
    const std::vector<std::string> entries = DirectoryEntries();

    struct Case {
        const char* name;
        std::function<void()> save;
        std::string fileNameAfter;
    };
    const std::string missing = home.File("no-such-dir/new.gbm");
    const std::vector<Case> cases = {
        {"a write fails part way",
         [this] {
             // The two loaded records alone need 122 bytes, so a limit of 100 is reached in the
             // middle of the write. The limit is local to this function and covers just the one
             // save, not the reads that check the result.
             FileSizeLimit limit(100);
             Command(CommandId::SaveBookmarks);
         },
         path},
        {"the directory does not exist",
         [this, missing] {
             // Save As gives the list its new name even though the write fails, as fileNameAfter
             // records. This case has to stay last, because the close below relies on that name.
             desktop.fileAnswers = {missing};
             Command(CommandId::SaveBookmarksAs);
         },
         missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.boxes.clear();
        c.save();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, "Could not open that file");
        EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
        EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Warning);
        // A save that wrote directly into the old file would have destroyed it by the time the
        // write failed. The old text has to be there in full.
        EXPECT_EQ(home.Read("keep.gbm"), kTwoRecords);
        EXPECT_EQ(DirectoryEntries(), entries); // no temporary left behind
        EXPECT_NE(frame->State().Bookmarks().changeCount, 0);
        EXPECT_EQ(frame->State().Bookmarks().Count(), 42);
        EXPECT_EQ(frame->State().Bookmarks().fileName, c.fileNameAfter);
    }

    // A failed save in the offer stops the close.
    desktop.boxes.clear();
    // Yes makes the close save to the name left by the last case, whose directory does not exist,
    // so this save fails too. The first box is the offer, the second the error, and the window
    // stays open with its 42 items.
    desktop.boxAnswers = {BoxAnswer::Yes};
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(frame->IsClosed());
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[1].text, "Could not open that file");
    EXPECT_EQ(frame->State().Bookmarks().Count(), 42);
}

TEST_F(BookmarkFiles, SaveKeepsTheModeAndWritesThroughASymbolicLink) {
    const std::string real = home.File("real.gbm");
    const std::string link = home.File("link.gbm");
    home.Write("real.gbm", "old");
    // 0640 differs from the 0600 that NewFileIsPrivateWhateverTheUmask expects of a new file, so a
    // save that made a fresh file without copying the mode would be noticed.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    AddMark("Linked");
    desktop.fileAnswers = {link};
    Command(CommandId::SaveBookmarksAs);
    EXPECT_TRUE(desktop.boxes.empty());
    // Replacing the file at the chosen path would turn the link into a regular file and leave
    // real.gbm with its old text. The link has to survive and its target has to get the records.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(home.Read("real.gbm"),
              "#\r\nType=1\r\nName=Linked\r\nPath=/Linked\r\nHost=h\r\nPort=70\r\n");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // st_mode holds the file type too, so the mask keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(BookmarkFiles, NewFileIsPrivateWhateverTheUmask) {
    // With umask 022 a file created in the usual way, with 0666, would end up as 0644 and be
    // readable by others. The expected 0600 therefore has to come from the save itself.
    const mode_t previous = umask(022);
    AddMark("Secret search");
    desktop.fileAnswers = {home.File("new.gbm")};
    Command(CommandId::SaveBookmarksAs);
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the function early and pass 022 on to later tests.
    umask(previous);
    struct stat st {};
    ASSERT_EQ(stat(home.File("new.gbm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(BookmarkFiles, LineEndsInsideFieldsCannotMoveTheNextBookmark) {
    CGopherMenu& list = frame->State().Bookmarks();
    // Name, host and selector each carry a line end followed by text that looks like another
    // field. After the round trip each is cut at its first line end: "h\nPort=6666" comes back as
    // "h" and the port stays 70. The second item shows that the following record is read in its
    // right place.
    CreateItem('1', "Evil\r\nHost=attacker.example", 70, "h\nPort=6666", "/e\r\nPath=/x", '\0',
               &list);
    CreateItem('1', "Next", 7071, "next.example", "/next", '\0', &list);
    desktop.fileAnswers = {home.File("cut.gbm")};
    Command(CommandId::SaveBookmarksAs);
    Command(CommandId::ClearBookmarks);
    desktop.fileAnswers = {home.File("cut.gbm")};
    Command(CommandId::LoadBookmarks);
    EXPECT_EQ(FieldsOf(list), (std::vector<Fields>{
                                  {'1', "Evil", "/e", "", "h", 70, false, false},
                                  {'1', "Next", "/next", "", "next.example", 7071, false, false}}));
}

TEST_F(BookmarkFiles, LoadWhileModifiedOffersToSaveFirst) {
    const std::string path = home.File("two.gbm");
    home.Write("two.gbm", kTwoRecords);
    const std::string savedPath = home.File("mine.gbm");
    struct Case {
        const char* name;
        // The answer to the one offer that each case expects.
        std::deque<BoxAnswer> answers;
        std::deque<std::optional<std::string>> files; // the open dialog, then the save one
        std::vector<std::string> namesAfter;
        bool savedMine;
    };
    const std::vector<Case> cases = {
        {"Cancel keeps the list, the file is not read",
         {BoxAnswer::Cancel},
         {path},
         {"Mine"},
         false},
        {"No discards the changes", {BoxAnswer::No}, {path}, {"First", "Second"}, false},
        {"Yes saves, then loads", {BoxAnswer::Yes}, {path, savedPath}, {"First", "Second"}, true},
        {"Yes with the save dialog cancelled stops",
         {BoxAnswer::Yes},
         {path, std::nullopt},
         {"Mine"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->State().Bookmarks().Append(
            std::make_unique<CGopherDirItem>("Mine", 70, "h", "/mine"));
        frame->RetitleBookmarks();
        // Removes the file that an earlier case may have saved, so that its existence later says
        // something about this case alone. Removing a file that is not there is no error.
        std::filesystem::remove(savedPath);
        desktop.boxes.clear();
        desktop.boxAnswers = c.answers;
        desktop.fileAnswers = c.files;
        Command(CommandId::LoadBookmarks);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, "Do you wish to save the menu Book Marks [Untitled]");
        EXPECT_EQ(desktop.boxes[0].caption, "Menu not Saved");
        EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::None);
        EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(Names(), c.namesAfter);
        // Two names stand for the loaded file and one for the kept list. File name, change count
        // and title all have to agree with that outcome.
        const bool loaded = c.namesAfter.size() == 2;
        EXPECT_EQ(frame->State().Bookmarks().fileName, loaded ? path : "");
        EXPECT_EQ(frame->State().Bookmarks().changeCount == 0, loaded);
        EXPECT_EQ(WindowTitle(), loaded ? "Book Marks [" + path + "]" : "Book Marks [Untitled]");
        EXPECT_EQ(std::filesystem::exists(savedPath), c.savedMine);
        if (c.savedMine) {
            EXPECT_EQ(home.Read("mine.gbm"),
                      "#\r\nType=1\r\nName=Mine\r\nPath=/mine\r\nHost=h\r\nPort=70\r\n");
        }
        // Back to a modified untitled list of one.
        desktop.boxAnswers = {BoxAnswer::No};
        // Each case starts by appending to an empty untitled list, and this restores it. Where the
        // load was stopped, "Mine" is still unsaved and the No discards it; where the file was
        // loaded, the list is unmodified and needs no answer.
        Command(CommandId::ClearBookmarks);
    }
}

TEST_F(BookmarkFiles, LoadingTheListsOwnFileAfterSavingItReadsTheSavedList) {
    const std::string path = home.File("own.gbm");
    home.Write("own.gbm", kTwoRecords);
    desktop.fileAnswers = {path};
    Command(CommandId::LoadBookmarks);
    AddMark("Third");
    desktop.boxAnswers = {BoxAnswer::Yes};
    desktop.fileAnswers = {path}; // the open dialog; the save needs none
    // The file is opened before the offer, and the Yes then saves three records to that same file.
    // Contents read before the save, or through a handle to a file that the save has replaced,
    // would lack "Third".
    Command(CommandId::LoadBookmarks);
    EXPECT_EQ(desktop.fileRequests.size(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(frame->State().Bookmarks().changeCount, 0);
    EXPECT_TRUE(
        home.Read("own.gbm").ends_with("Name=Third\r\nPath=/Third\r\nHost=h\r\nPort=70\r\n"));
}

// Another instance (or an editor) saved to the list's file since the list
// read it: Save asks before writing over what it saved.
TEST_F(BookmarkFiles, SaveAsksBeforeWritingOverAFileChangedElsewhere) {
    const std::string path = home.File("shared.gbm");
    const std::string theirs = "#\r\nType=0\r\nName=Theirs\r\nPath=/t\r\nHost=h\r\nPort=70\r\n";
    const struct {
        const char* how;
        // An ASSERT inside one of these functions leaves only that function, not the test. It also
        // needs a void return type, which std::function<void()> gives it.
        std::function<void()> change;
        bool asks;
    } cases[] = {
        {"replaced by another save", [&] { ASSERT_TRUE(ReplaceFile(path, theirs)); }, true},
        {"written in place", [&] { std::ofstream(path, std::ios::app) << theirs; }, true},
        {"removed", [&] { std::filesystem::remove(path); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from the same two records and loads them again, so the list knows the
        // file in this state before change() alters it.
        home.Write("shared.gbm", kTwoRecords);
        desktop.boxAnswers = {BoxAnswer::No}; // the offer to save the list before
        desktop.fileAnswers = {path};
        Command(CommandId::LoadBookmarks);
        ASSERT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
        AddMark("Mine");
        // Has to come after the load and before the save, since the question depends on the file
        // differing from what the list last read or wrote.
        c.change();
        const std::string changed = home.Read("shared.gbm");
        desktop.boxes.clear();

        desktop.boxAnswers = {BoxAnswer::No};
        Command(CommandId::SaveBookmarks);
        if (c.asks) {
            ASSERT_EQ(desktop.boxes.size(), 1u);
            EXPECT_EQ(desktop.boxes[0].text, "The file " + path +
                                                 " was changed since the bookmarks were read "
                                                 "from it or saved to it.\nDo you wish to write "
                                                 "over it?");
            EXPECT_EQ(desktop.boxes[0].caption, "File Changed");
            EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Exclamation);
            EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::YesNo);
            EXPECT_EQ(home.Read("shared.gbm"), changed); // No writes nothing
            EXPECT_NE(frame->State().Bookmarks().changeCount, 0);
            // The refusal is not remembered as consent: the second save asks again, which makes
            // two boxes, and only this Yes writes the list.
            desktop.boxAnswers = {BoxAnswer::Yes};
            Command(CommandId::SaveBookmarks);
            EXPECT_EQ(desktop.boxes.size(), 2u);
        } else {
            // With the file gone there is nothing to write over, so the save creates it again
            // without a question.
            EXPECT_TRUE(desktop.boxes.empty());
        }
        EXPECT_TRUE(
            home.Read("shared.gbm").ends_with("Name=Mine\r\nPath=/Mine\r\nHost=h\r\nPort=70\r\n"));
        EXPECT_EQ(frame->State().Bookmarks().changeCount, 0);

        // The file as the list wrote it: the next save asks nothing.
        desktop.boxes.clear();
        AddMark("More");
        Command(CommandId::SaveBookmarks);
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

TEST_F(BookmarkFiles, AppendAddsAtTheEndAndKeepsTheFileName) {
    const std::string path = home.File("two.gbm");
    home.Write("two.gbm", kTwoRecords);
    AddMark("Mine");
    // Resets the count that AddMark raised, so that the 1 expected below comes from the append
    // alone. Two records are added, yet they count as one change.
    frame->State().Bookmarks().changeCount = 0;
    desktop.fileAnswers = {path};
    Command(CommandId::AppendBookmarks);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Mine", "First", "Second"}));
    EXPECT_EQ(frame->State().Bookmarks().changeCount, 1);
    EXPECT_EQ(frame->State().Bookmarks().fileName, "");
    EXPECT_EQ(WindowTitle(), "Book Marks [Untitled]");
    EXPECT_TRUE(desktop.boxes.empty()); // appending loses nothing: no offer

    // Appended to a loaded list, the list keeps its own file.
    const std::string other = home.File("other.gbm");
    home.Write("other.gbm", "#\nType=0\nName=Other\nPath=/o\nHost=h\nPort=70\n");
    desktop.boxAnswers = {BoxAnswer::No};
    // The load takes the first path and the append the second. The No before it answers the load's
    // offer, because the earlier append left the list modified.
    desktop.fileAnswers = {path, other};
    Command(CommandId::LoadBookmarks);
    Command(CommandId::AppendBookmarks);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Other"}));
    EXPECT_EQ(frame->State().Bookmarks().fileName, path);
    EXPECT_EQ(frame->State().Bookmarks().changeCount, 1);
    EXPECT_EQ(WindowTitle(), "Book Marks [" + path + "]");

    // A cancelled dialog does nothing.
    Command(CommandId::AppendBookmarks);
    EXPECT_EQ(frame->State().Bookmarks().Count(), 3);
}

TEST_F(BookmarkFiles, WhatCannotBeOpenedIsReportedAndChangesNothing) {
    // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
    // so here, so a plain blocking open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(home.File("pipe.gbm").c_str(), 0600), 0);
    std::filesystem::create_directory(home.File("folder.gbm"));
    // The unsaved item makes the list one for which a load would offer to save, so a single box
    // below proves that the error came instead of the offer.
    AddMark("Mine");
    // The elements are string literals, but the loop variable is a std::string, which the
    // concatenations below need.
    for (const std::string name : {"missing.gbm", "folder.gbm", "pipe.gbm"}) {
        for (CommandId command : {CommandId::LoadBookmarks, CommandId::AppendBookmarks}) {
            SCOPED_TRACE(name + " " + std::to_string(ToInt(command)));
            desktop.boxes.clear();
            desktop.fileAnswers = {home.File(name)};
            Command(command);
            // Opening comes before the save offer: there is none.
            ASSERT_EQ(desktop.boxes.size(), 1u);
            EXPECT_EQ(desktop.boxes[0].text, "Could not open menu file: " + home.File(name));
            EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
            EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Warning);
            EXPECT_EQ(Names(), std::vector<std::string>{"Mine"});
            EXPECT_EQ(frame->State().Bookmarks().fileName, "");
        }
    }
}

TEST_F(BookmarkFiles, DamagedFilesLoadWhatTheyHold) {
    std::string binary;
    // 37 is odd and so shares no factor with 256, which means that the values run through all 256
    // bytes before they repeat. The 4096 steps give each byte 16 times, NUL, CR and LF included.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>(i * 37 % 256));
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> names;
    };
    // The cut after 100 bytes falls right behind "Host=" in the second record, which leaves it
    // without host and port, so only "First" is kept. The text without a final line end also lacks
    // the '#' line and still gives its item. The huge line is 3 MiB of 'x' and must not swallow
    // the record after it.
    const std::vector<Case> cases = {
        {"LF line ends",
         "#\nType=1\nName=A\nPath=/a\nHost=h\nPort=70\n#\nType=0\nName=B\n"
         "Path=/b\nHost=h\nPort=70\n",
         {"A", "B"}},
        {"cut off in a record", std::string(kTwoRecords).substr(0, 100), {"First"}},
        {"binary", binary, {}},
        {"no line end at the end", "Type=1\r\nName=A\r\nPath=\r\nHost=h\r\nPort=70", {"A"}},
        {"a huge line before a record",
         std::string(3 << 20, 'x') + "\r\n#\r\nType=1\r\nName=After\r\nPath=\r\nHost=h\r\n"
                                     "Port=70\r\n",
         {"After"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.Write("damaged.gbm", c.contents);
        desktop.boxAnswers = {BoxAnswer::No};
        desktop.fileAnswers = {home.File("damaged.gbm")};
        Command(CommandId::LoadBookmarks);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(frame->State().Bookmarks().changeCount, 0);
        EXPECT_EQ(WindowTitle(), "Book Marks [" + home.File("damaged.gbm") + "]");
    }
    // Checked once for all cases: damage is passed over silently, and each load leaves an
    // unmodified list, so the next one has nothing to offer either.
    EXPECT_TRUE(desktop.boxes.empty());
}

} // namespace
} // namespace corvane::test
