/*
 * Follows OpenItem from an item's type, views and ini settings to the outcome: a started viewer, a
 * window of the client, a menu, a save dialog or a box that refuses. Most tests use FakeDoc, which
 * writes fixed contents where the network fetch would and records each request, so that a refusal
 * before the fetch can be told from one after it. WriteIni and the queued desktop answers must
 * come before the opening, and WaitForLaunchedViewers before the viewer's record is read. The fake
 * desktop, the record and the temporary directory outlast a loop turn, so loops reset whatever
 * they check again.
 */
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/document_transfer_output.h"
#include "platform/decimal.h"
#include "support/scoped_env.h"
#include "support/scripted_server.h"
#include "viewers/launched_viewers.h"
#include "viewers/temp_files.h"
#include "viewers/viewer_command.h"
#include "viewers_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

using test::DirectoryEntries;
using test::FileExists;
using test::ReadFile;
using test::ReadRecord;

// A document whose fetch writes a fixed text, so that opening runs
// without a server; it records how it was asked.
class FakeDoc : public CGopherDocItem {
public:
    // The title shows up in dialogs, as in "Save Doc As". Nothing connects to the address, since
    // the fetching methods are overridden, but the port must be a valid one or OpenItem refuses
    // the item.
    FakeDoc(char type, const std::string& selector)
        : CGopherDocItem(type, "Doc", 70, "127.0.0.1", selector) {}

    struct Fetch {
        std::string plusRequest;
        // In the tests below this is 1 for ascii, 2 for asciiunix and 3 for a view type without a
        // [TransferType] entry.
        int transferType;
        std::string path;
        bool existed; // the file was there before the fetch
    };

    bool FetchToFile(const std::string& plusRequest, int transferType, CGopherSetup&,
                     const FetchTarget& target) override {
        const std::string& path = target.path;
        // Recorded before the write below, which would create the file and make existed
        // meaningless, and before the failure return, so that failed fetches are counted too.
        fetches.push_back({plusRequest, transferType, path, FileExists(path)});
        // A descriptor that comes with the target is closed here on success and on failure alike;
        // the text is then written by path. A negative value means there is none to close.
        if (target.descriptor >= 0)
            close(target.descriptor);
        if (!fetchSucceeds)
            return false;
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the caller looks at it or hands it to a viewer.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        return true;
    }
    // Consulted when the test opens with view -1. An answer of -1 says that no announced view is
    // usable.
    int ChooseBestView() override { return bestView; }
    bool PrepareAsk(CGopherSetup&) override {
        ++askRuns;
        return askAnswered;
    }
    // The call is noted as one string, such as "menu text|\t+text De_DE". A forced fetch would add
    // "|force" and so fail the comparison. The returned menu is what makes OpenItem's result
    // non-null.
    std::unique_ptr<CGopherMenu> FetchMenu(CGopherSetup&, const std::string& viewType,
                                           const std::string& plusRequest, bool force) override {
        internalCalls.push_back("menu " + viewType + "|" + plusRequest + (force ? "|force" : ""));
        return std::make_unique<CGopherMenu>(*this);
    }
    std::unique_ptr<CGopherMenu> SearchIndex(CGopherSetup&, const std::string& viewType,
                                             const std::string& plusRequest) override {
        internalCalls.push_back("index " + viewType + "|" + plusRequest);
        return std::make_unique<CGopherMenu>(*this);
    }

    std::string contents = "Hello, gopher.\n";
    bool fetchSucceeds = true;
    int bestView = -1;
    bool askAnswered = true;
    int askRuns = 0;
    std::vector<Fetch> fetches;
    std::vector<std::string> internalCalls;
};

class OpenItemTest : public test::ViewersTest {
protected:
    // The names of temporary files can take a number from this global counter, so it restarts for
    // each test to keep the expected paths exact.
    OpenItemTest() { TempCounter = 0; }

    // Opens `item` with TmpDir set to the test's directory.
    std::unique_ptr<CGopherMenu> Open(CGopherItem& item, int view = -1, bool copyMode = false) {
        CGopherSetup settings;
        settings.TmpDir = tmpDir;
        settings.CopyMode = copyMode ? 1 : 0;
        // The result is null when the document went to a viewer, a file or a box, and a menu when
        // the item was opened internally.
        return item.OpenItem(settings, view);
    }
    void ExpectOneBox(const std::string& text, const std::string& caption = kSorryCaption) {
        // ASSERT_EQ leaves only this helper; the test that called it goes on.
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, text);
        EXPECT_EQ(desktop.boxes[0].caption, caption);
    }
};

TEST_F(OpenItemTest, DocumentIsFetchedIntoTempFileAndViewed) {
    // [Dir] sets the viewer's working directory, which the record shows as its first field, ahead
    // of the arguments.
    WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\n[Dir]\ntext=" + home.path() +
             "\n[TransferType]\ntext=asciiunix\n");
    FakeDoc item('0', "/docs/readme.txt");
    EXPECT_EQ(Open(item), nullptr);
    EXPECT_TRUE(desktop.boxes.empty());

    const std::string path = tmpDir + "/readme.txt";
    ASSERT_EQ(item.fetches.size(), 1u);
    EXPECT_EQ(item.fetches[0].plusRequest, "");
    EXPECT_EQ(item.fetches[0].transferType, 2);
    EXPECT_EQ(item.fetches[0].path, path);
    // OpenItem creates the file and so claims its name before it asks for the fetch.
    EXPECT_TRUE(item.fetches[0].existed);

    WaitForLaunchedViewers();
    EXPECT_EQ(ReadRecord(record), (std::vector<std::string>{home.path(), path}));
    EXPECT_EQ(ReadFile(record + ".content"), item.contents);
    // The file outlives a viewer that ended at once, for the grace time.
    EXPECT_EQ(CleanUpViewers(), 0);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(test::SweepAfterGrace(), 1);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(OpenItemTest, HostileSelectorRunsNothingAndStaysInTmpDir) {
    WriteIni("[Views]\nfile=" + RecordCommand("%f %s") + "\n");
    const std::string marker = home.File("pwned");
    // These try shell separators, both forms of substitution, line breaks, quotes that would end
    // an argument, and dots that climb out of the directory. In the sixth, substr(1) drops the
    // marker's leading slash so that it can follow the dots.
    const std::string selectors[] = {
        "; touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "x\ntouch " + marker + "\n",
        "' \"; touch " + marker + " #",
        "../../../../" + marker.substr(1),
        "/a/../..",
    };
    for (const std::string& selector : selectors) {
        desktop.boxes.clear();
        // Otherwise the record of the previous selector could stand in for a viewer that did not
        // start.
        unlink(record.c_str());
        FakeDoc item('9', selector);
        Open(item);
        EXPECT_TRUE(desktop.boxes.empty()) << selector;
        WaitForLaunchedViewers();
        const std::vector<std::string> fields = ReadRecord(record);
        // The three fields are the directory, the file and the selector. A selector split at a
        // blank or a line break would give more.
        ASSERT_EQ(fields.size(), 3u) << selector;
        const std::string& path = fields[1];
        EXPECT_EQ(path.rfind(tmpDir + "/", 0), 0u) << path;
        // Together with the line above this means the file lies directly in tmpDir: no further
        // slash follows the directory's name.
        EXPECT_EQ(path.find('/', tmpDir.size() + 1), std::string::npos) << path;
        EXPECT_EQ(fields[2], selector);
    }
    EXPECT_FALSE(FileExists(marker));
    // Each of the seven selectors must get a file of its own, although several reduce to similar
    // names; all of them are still there because the grace time has not passed.
    EXPECT_EQ(DirectoryEntries(tmpDir).size(), std::size(selectors));
    EXPECT_EQ(test::SweepAfterGrace(), static_cast<int>(std::size(selectors)));
    EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
}

TEST_F(OpenItemTest, FailuresAreReportedAndLeaveNoFile) {
    struct Case {
        std::string ini;
        std::string tmp; // "" for the test's directory
        bool fetchSucceeds;
        std::string message; // "" for none
        bool fetched;
    };
    // A plain file, so that the directory "plain/tmp" below it can never be made.
    home.Write("plain", "");
    // The flag fetched shows how far each case gets. A missing or disabled viewer and an unusable
    // temporary directory stop the opening before the fetch, while a program that cannot be
    // started is noticed only after it. A failed fetch adds no box of its own. In the last case
    // the argument after Internal-Index makes it the name of a program, not of the internal
    // viewer.
    const Case cases[] = {
        {"[Views]\nimage=xv %f\n", "", true, "No Viewer for view type:\ntext", false},
        {"[Views]\ntext=view %f\n[Disabled]\ntext=Yes\n", "", true,
         "The Viewer: view %f\nFor view type:text\nis disabled", false},
        {"[Views]\ntext=corvane-no-such-viewer %f\n", "", true,
         "Could not exec corvane-no-such-viewer " + tmpDir + "/about.bin\n return code was 2",
         true},
        {"[Views]\ntext=" + RecordCommand("%f") + "\n", home.File("plain") + "/tmp", true,
         "Cannot open tmp file, check tmp directory setting", false},
        {"[Views]\ntext=" + RecordCommand("%f") + "\n", "", false, "", true},
        {"[Views]\ntext=Internal-Index %f\n", "", true,
         "Could not exec Internal-Index " + tmpDir + "/about.bin\n return code was 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        desktop.boxes.clear();
        WriteIni(c.ini);
        FakeDoc item('0', "0/about");
        item.fetchSucceeds = c.fetchSucceeds;
        // OpenItem is called directly because the helper Open would set TmpDir to the test's
        // directory in every case.
        CGopherSetup settings;
        settings.TmpDir = c.tmp.empty() ? tmpDir : c.tmp;
        EXPECT_EQ(item.OpenItem(settings, -1), nullptr);
        if (c.message.empty())
            EXPECT_TRUE(desktop.boxes.empty());
        else
            ExpectOneBox(c.message);
        EXPECT_EQ(item.fetches.size(), c.fetched ? 1u : 0u);
        // Whatever the failure, the temporary file must be gone at once, with no entry left for a
        // later sweep.
        EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
        EXPECT_TRUE(LaunchedViewerList().empty());
    }
    // A viewer started by mistake gets time to write its record before the next line looks for it.
    WaitForLaunchedViewers();
    EXPECT_FALSE(FileExists(record));
}

TEST_F(OpenItemTest, GopherPlusViews) {
    WriteIni("[Views]\nimage/gif=" + RecordCommand("%f") + "\ntext/plain=" + RecordCommand("%f") +
             "\n[Ext]\nimage/gif=gif\n"
             "[TransferType]\ntext/plain=ascii\n");
    FakeDoc item('I', "/pics/cat");
    item.flags |= HasViews;
    item.Attributes().views = {{"text/plain", "", "<1K>", "", 0},
                               {"image/gif", "En_US", "<2K>", "", 0}};

    Open(item, 1);
    ASSERT_EQ(item.fetches.size(), 1u);
    // The request is a tab, a plus sign and the view type, then a blank and the language if the
    // view has one. The text/plain view below has none, so its request ends after the type.
    EXPECT_EQ(item.fetches[0].plusRequest, "\t+image/gif En_US");
    EXPECT_EQ(item.fetches[0].transferType, 3);
    // The selector "/pics/cat" has no extension; gif comes from the [Ext] entry for the chosen
    // view.
    EXPECT_EQ(item.fetches[0].path, tmpDir + "/cat.gif");
    WaitForLaunchedViewers();

    // With view -1 the item's own choice counts, here index 0, the text/plain view.
    item.bestView = 0;
    Open(item, -1);
    ASSERT_EQ(item.fetches.size(), 2u);
    EXPECT_EQ(item.fetches[1].plusRequest, "\t+text/plain");
    EXPECT_EQ(item.fetches[1].transferType, 1);
    EXPECT_TRUE(desktop.boxes.empty());

    // There are two views, so index 2 is one past the last. It is reported as an internal error
    // and nothing is fetched.
    Open(item, 2);
    ExpectOneBox("No Such View", kInternalErrorCaption);
    EXPECT_EQ(item.fetches.size(), 2u);
}

// No announced view has a viewer (pygopherd's text/x-python, ...): the item
// opens as its type character and selector say, without a Gopher+ view.
TEST_F(OpenItemTest, WithoutUsableViewTheKindDecides) {
    WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\n[TransferType]\ntext=asciiunix\n");
    FakeDoc item('0', "/src/tool.py");
    item.flags |= HasViews;
    item.Attributes().views = {{"text/x-python", "", "<1K>", "", 0}};
    // bestView is still -1, so type 0 gives the view type text, and with it transfer type 2 and an
    // empty Gopher+ request.
    Open(item, -1);
    EXPECT_TRUE(desktop.boxes.empty());
    ASSERT_EQ(item.fetches.size(), 1u);
    EXPECT_EQ(item.fetches[0].plusRequest, "");
    EXPECT_EQ(item.fetches[0].transferType, 2);
    WaitForLaunchedViewers();
    EXPECT_EQ(ReadFile(record + ".content"), item.contents);
}

// A search item opens through the viewer table by its kind's view type;
// the views its server announces are passed over.
TEST_F(OpenItemTest, IndexItemGoesThroughTheViewerTable) {
    // The announced text/plain has a working viewer, so an item that followed its views would
    // fetch a document here and fail the test.
    const std::string announced = "[Views]\ntext/plain=" + RecordCommand("%f") + "\n";
    const struct {
        const char* what;
        std::string ini;
        std::vector<std::string> calls;
        std::string box;
    } cases[] = {
        {"internal index",
         announced + "application/gopher-index=internal-index\n",
         {"index application/gopher-index|", "index application/gopher-index|"},
         ""},
        {"no viewer", announced, {}, "No Viewer for view type:\napplication/gopher-index"},
        {"disabled",
         announced + "application/gopher-index=internal-index\n"
                     "[Disabled]\napplication/gopher-index=yes\n",
         {},
         "The Viewer: internal-index\nFor view type:application/gopher-index\nis disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(c.ini);
        FakeDoc item('7', "/search.py");
        item.flags |= HasViews | GopherPlus;
        item.Attributes().views = {{"text/plain", "", "<1K>", "", 0}};
        item.bestView = 0;
        // The view is left to bestView in one turn and named outright in the other. Both must end
        // in the same search, which is why the expected calls list it twice.
        for (int view : {-1, 0}) {
            desktop.boxes.clear();
            EXPECT_EQ(Open(item, view) != nullptr, c.box.empty());
            if (c.box.empty())
                EXPECT_TRUE(desktop.boxes.empty());
            else
                ExpectOneBox(c.box);
        }
        EXPECT_EQ(item.internalCalls, c.calls);
        // Even when the index has no viewer or a disabled one, the item must not fall back to
        // fetching a document.
        EXPECT_TRUE(item.fetches.empty());
    }
}

// An item whose listing named no port in 1 to 65535 opens nothing, whatever
// its kind, and the box says why.
TEST_F(OpenItemTest, ItemWithoutPortConnectsNowhere) {
    WriteIni("[Views]\ntext=" + RecordCommand("%f") +
             "\napplication/gopher-menu=internal-directory\n"
             "application/gopher-index=internal-index\n");
    // A document, a menu and a search item, each with a viewer set up above, so that only the port
    // can be the reason for refusing.
    for (const char type : {'0', '1', '7'}) {
        SCOPED_TRACE(type);
        desktop.boxes.clear();
        std::unique_ptr<CGopherItem> item =
            CreateItem(type, "Far", kNoPort, "127.0.0.1", "/far", '?');
        ASSERT_TRUE(item);
        EXPECT_EQ(Open(*item), nullptr);
        ExpectOneBox("The port given for 127.0.0.1 is not a port between 1 and 65535\n"
                     "Nothing was opened");
        // The refusal comes first: the search item must not ask for anything before it.
        EXPECT_TRUE(desktop.dialogs.empty());
    }
    EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
}

// A real search item with no viewer for its type: nothing connects.
TEST_F(OpenItemTest, IndexItemWithoutViewerConnectsNowhere) {
    WriteIni("[Views]\ntext/plain=" + RecordCommand("%f") + "\n");
    // The server would answer a request with a proper menu line, so an item that did connect would
    // succeed, and only the connection count gives it away.
    test::ScriptedServer server(test::Reply("0Hit\t/hit\t127.0.0.1\t70\r\n.\r\n"));
    std::unique_ptr<CGopherItem> item =
        CreateItem('7', "Search", server.port(), "127.0.0.1", "/search", '+');
    ASSERT_TRUE(item);
    item->flags |= HasViews;
    item->Attributes().views = {{"text/plain", "", "<1K>", "", 0}};
    EXPECT_EQ(Open(*item), nullptr);
    ExpectOneBox("No Viewer for view type:\napplication/gopher-index");
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(OpenItemTest, MissingWorkingDirectoryStillStartsTheViewer) {
    // The directory "gone" is never created. The viewer has to start all the same, somewhere else.
    WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\n[Dir]\ntext=" + home.File("gone") + "\n");
    FakeDoc item('0', "0/about");
    Open(item);
    EXPECT_TRUE(desktop.boxes.empty());
    WaitForLaunchedViewers();
    // A directory and the file's path show that the viewer ran; which directory it was is left
    // open here.
    ASSERT_EQ(ReadRecord(record).size(), 2u);
}

TEST_F(OpenItemTest, InternalViewers) {
    // The internal names are matched without regard to case, as the two spellings show.
    WriteIni("[Views]\ntext=Internal-Directory\nimage/gif=internal-index\n[Ext]\nimage/gif=gif\n");
    FakeDoc doc('0', "0/doc");
    EXPECT_NE(Open(doc), nullptr);
    FakeDoc gif('g', "/a.gif");
    EXPECT_NE(Open(gif, -1, true), nullptr); // copy mode still opens internally
    // The same item now announces a view, and naming it by index replaces the type found before:
    // it goes to the internal directory, with a Gopher+ request that carries the language.
    gif.flags |= HasViews;
    gif.Attributes().views = {{"text", "De_DE", "", "", 0}};
    EXPECT_NE(Open(gif, 0), nullptr);
    EXPECT_EQ(doc.internalCalls, std::vector<std::string>{"menu text|"});
    EXPECT_EQ(gif.internalCalls,
              (std::vector<std::string>{"index image/gif|", "menu text|\t+text De_DE"}));
    EXPECT_TRUE(doc.fetches.empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(OpenItemTest, CopyModeSavesInsteadOfViewing) {
    WriteIni("[Views]\nfile=" + RecordCommand("%f") + "\n");
    const std::string saved = home.File("saved.bin");
    // The only answer queued for a save dialog. The second opening below finds none, which counts
    // as cancelling.
    desktop.fileAnswers.push_back(saved);
    FakeDoc item('9', "/bin/prog.zip");
    Open(item, -1, true);
    ASSERT_EQ(item.fetches.size(), 1u);
    // The document is fetched straight into the chosen file and does not pass through the
    // temporary directory.
    EXPECT_EQ(item.fetches[0].path, saved);
    EXPECT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(ReadFile(saved), item.contents);

    // No viewer is needed to save; cancelling fetches nothing.
    WriteIni("[Views]\n");
    Open(item, -1, true);
    EXPECT_EQ(item.fetches.size(), 1u);
    // The dialog came up again although no viewer is configured, so only the cancelling stopped
    // the fetch.
    EXPECT_EQ(desktop.fileRequests.size(), 2u);

    WaitForLaunchedViewers();
    EXPECT_FALSE(FileExists(record));
    EXPECT_EQ(CleanUpViewers(), 0);
    // The saved copy belongs to the user and must outlast the sweep.
    EXPECT_TRUE(FileExists(saved));
    EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(OpenItemTest, AskFormComesFirst) {
    WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\n");
    FakeDoc item('0', "0/form");
    item.flags |= GopherPlus | HasAsk;
    // PrepareAsk returning false ends the opening before a file is fetched. The form is asked anew
    // at each opening, so the count reaches 2 after the second.
    item.askAnswered = false;
    Open(item);
    EXPECT_EQ(item.askRuns, 1);
    EXPECT_TRUE(item.fetches.empty());
    item.askAnswered = true;
    Open(item);
    EXPECT_EQ(item.askRuns, 2);
    EXPECT_EQ(item.fetches.size(), 1u);
}

TEST_F(OpenItemTest, RefusalsNameWhatWasRefused) {
    struct Case {
        std::string ini;
        char type;
        std::string selector;
        std::string message;
        bool fetched;
    };
    // In the first case "Exe" has to match the configured "exe", or the file would go to the
    // viewer for file. In the second the refusal comes only when the command line is filled in,
    // after the fetch, so the fetched file must be deleted again.
    const Case cases[] = {
        // A disabled type's extension in another case.
        {"[Views]\nfile=" + RecordCommand("%f") +
             "\nfile/pcexe=x\n[Ext]\nfile/pcexe=exe\n"
             "[Disabled]\nfile/pcexe=yes\n",
         '9', "/dos/setup.Exe", "The Viewer: x\nFor view type:file/pcexe\nis disabled", false},
        // A selector that a program would read as an option.
        {"[Views]\ntext=" + RecordCommand("%s") + "\n", '0', "-oProxyCommand=touch x",
         OptionLikeValueMessage("-oProxyCommand=touch x"), true},
    };
    // The count covers any child, even one that ends at once or writes no record, so it proves
    // more than a missing record would.
    const unsigned long started = StartedChildCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        desktop.boxes.clear();
        WriteIni(c.ini);
        FakeDoc item(c.type, c.selector);
        Open(item);
        ExpectOneBox(c.message);
        EXPECT_EQ(item.fetches.size(), c.fetched ? 1u : 0u);
        EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
    }
    EXPECT_EQ(StartedChildCount(), started);
}

TEST_F(OpenItemTest, TempDirectoryOthersMayWriteIsRefused) {
    WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\n");
    ASSERT_EQ(mkdir(tmpDir.c_str(), 0777), 0);
    // mkdir applies the umask to its mode, so chmod is needed to make the directory writable for
    // others whatever the umask is.
    ASSERT_EQ(chmod(tmpDir.c_str(), 0777), 0);
    FakeDoc item('0', "0/about");
    Open(item);
    ExpectOneBox(TempDirectoryProblem(tmpDir));
    // The text above comes from the same function the client uses; this makes sure that it names
    // the directory.
    EXPECT_NE(desktop.boxes[0].text.find(tmpDir), std::string::npos);
    EXPECT_TRUE(item.fetches.empty());
}

// A file that turns out to be a program is offered for saving, with the
// reason in the dialog's title, and never reaches the desktop's opener.
TEST_F(OpenItemTest, ProgramsNeverReachAGenericOpener) {
    // The extension png leads to image/png and so to xdg-open, a generic opener, for which the
    // contents are checked first.
    WriteIni("[Views]\nimage/png=xdg-open %f\n[Ext]\nimage/png=png\n");
    const unsigned long started = StartedChildCount();
    // The first turn saves the file; the second has no answer queued and so cancels the dialog.
    // Neither may start a child or leave a temporary file.
    for (bool save : {true, false}) {
        desktop.fileRequests.clear();
        if (save)
            desktop.fileAnswers.push_back(home.File("kept.png"));
        FakeDoc item('I', "/pics/cat.png");
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end: 8 bytes of header and 7 of "program" make 15.
        item.contents = std::string("MZ\x90\0\x03\0\0\0program", 15);
        Open(item);
        ASSERT_EQ(desktop.fileRequests.size(), 1u);
        EXPECT_EQ(desktop.fileRequests[0].title,
                  "Not opened: the document is a program (a Windows executable). Save it as");
        EXPECT_EQ(desktop.fileRequests[0].suggestedName, "cat.png");
        EXPECT_TRUE(FileExists(home.File("kept.png"))); // saved at the first turn only
        EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
    }
    EXPECT_EQ(ReadFile(home.File("kept.png")), std::string("MZ\x90\0\x03\0\0\0program", 15));
    EXPECT_EQ(StartedChildCount(), started);
    EXPECT_TRUE(desktop.boxes.empty());
}

// Before a generic opener gets a document the desktop's MIME database is
// asked what the file is and which application opens it (stand-ins for
// xdg-mime and xdg-open here). The opener's file takes no extension from
// the selector.
TEST_F(OpenItemTest, GenericOpenersGetOnlyWhatAnApplicationOpens) {
    // A web page without an application is shown in the client's own window; other types without
    // one get a box. If the type cannot be told at all, the save dialog comes up directly.
    enum class Outcome { Opened, NoApplicationBox, PageAsText, SaveDialog };
    struct Case {
        const char* what;
        std::string filetype; // what the stand-in xdg-mime does for each query
        std::string handler;
        const char* viewType;
        Outcome outcome;
        std::string text;   // the box's text or the save dialog's title
        bool large = false; // a document past what is read as a web page
    };
    const Case cases[] = {
        {"an application opens it", "echo application/rtf", "echo abiword.desktop",
         "application/rtf", Outcome::Opened, ""},
        {"no application opens it", "echo application/rtf", "true", "application/rtf",
         Outcome::NoApplicationBox,
         "No application on this desktop opens documents of the type\napplication/rtf"},
        {"a web page no application opens", "echo text/html", "true", "text/html",
         Outcome::PageAsText, ""},
        {"a page by its content", "echo application/xhtml+xml", "true", "application/rtf",
         Outcome::PageAsText, ""},
        {"a page too large to read", "echo text/html", "true", "text/html",
         Outcome::NoApplicationBox,
         "No application on this desktop opens documents of the type\ntext/html", true},
        {"a type query that fails", "exit 1", "echo abiword.desktop", "application/rtf",
         Outcome::SaveDialog,
         "Not opened: the desktop could not tell the document's type. Save it as"},
    };
    ASSERT_EQ(mkdir(home.File("bin").c_str(), 0700), 0);
    home.Write("bin/xdg-open",
               "#!/bin/sh\nexec /bin/sh " + test::ViewerFixture("record_viewer.sh") + " \"$@\"\n");
    ASSERT_EQ(chmod(home.File("bin/xdg-open").c_str(), 0700), 0);
    const test::ScopedEnv path("PATH", (home.File("bin") + ":/usr/bin:/bin").c_str());
    WriteIni(
        "[Views]\napplication/rtf=xdg-open %f\ntext/html=xdg-open %f\n[Ext]\ntext/html=html\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument tells the two queries apart: "filetype" asks for the type, "default"
        // for the application. A handler of "true" succeeds but prints nothing, which means that
        // no application is set.
        home.Write("bin/xdg-mime", "#!/bin/sh\ncase \"$2\" in\nfiletype) " + c.filetype +
                                       " ;;\ndefault) " + c.handler + " ;;\nesac\n");
        ASSERT_EQ(chmod(home.File("bin/xdg-mime").c_str(), 0700), 0);
        desktop.boxes.clear();
        desktop.documents.clear();
        desktop.fileRequests.clear();
        unlink(record.c_str());
        const std::string kept = home.File("kept");
        unlink(kept.c_str());
        // The answers are assigned and not appended, so one left unused by an earlier case cannot
        // answer a dialog of this one.
        desktop.boxAnswers = {BoxAnswer::SaveAs};
        desktop.fileAnswers = {kept};

        FakeDoc item('9', "/d/x.js");
        item.contents = "<p>A <a href='https://example.org/'>page</a>";
        // (4 << 20) + 1 is 4194305 bytes, one more than 4 MiB. The padding is blanks, so the
        // document still begins as a page and only its size differs from the case that is shown.
        if (c.large)
            item.contents.resize((4u << 20) + 1, ' ');
        item.flags |= HasViews | GopherPlus;
        item.Attributes().views = {{c.viewType, "", "<1K>", "", 0}};
        item.bestView = 0;
        EXPECT_EQ(Open(item), nullptr);
        WaitForLaunchedViewers();

        const std::vector<std::string> opened = ReadRecord(record);
        // An opened document gives two fields, the working directory and the path. Without a
        // record the list is empty.
        EXPECT_EQ(opened.size(), c.outcome == Outcome::Opened ? 2u : 0u);
        EXPECT_EQ(desktop.documents.size(), c.outcome == Outcome::PageAsText ? 1u : 0u);
        switch (c.outcome) {
        case Outcome::Opened:
            ASSERT_EQ(opened.size(), 2u);
            EXPECT_EQ(opened[1], tmpDir + "/x"); // not x.js
            EXPECT_EQ(ReadFile(record + ".content"), item.contents);
            EXPECT_TRUE(desktop.boxes.empty());
            break;
        case Outcome::NoApplicationBox:
            ExpectOneBox(c.text);
            EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::SaveAsClose);
            // The queued SaveAs answer leads on to the save dialog. There the selector's full name
            // x.js is offered, although the file given to an opener is just x.
            ASSERT_EQ(desktop.fileRequests.size(), 1u);
            EXPECT_EQ(desktop.fileRequests[0].title, "Save Doc As");
            EXPECT_EQ(desktop.fileRequests[0].suggestedName, "x.js");
            EXPECT_EQ(ReadFile(kept), item.contents);
            break;
        case Outcome::PageAsText:
            ASSERT_EQ(desktop.documents.size(), 1u);
            EXPECT_EQ(desktop.documents[0].document.kind, DocumentKind::Html);
            // The window gets the page's bytes as fetched, with the markup still in them.
            EXPECT_EQ(desktop.documents[0].bytes, item.contents);
            EXPECT_TRUE(desktop.boxes.empty());
            break;
        case Outcome::SaveDialog:
            ASSERT_EQ(desktop.fileRequests.size(), 1u);
            EXPECT_EQ(desktop.fileRequests[0].title, c.text);
            EXPECT_EQ(ReadFile(kept), item.contents);
            // The save dialog itself carries the reason in its title, so no box comes before it.
            EXPECT_TRUE(desktop.boxes.empty());
            break;
        }
        // An opened document stays for its grace time, so a sweep has to run before the directory
        // can be expected to be empty.
        test::SweepAfterGrace();
        EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
    }
}

// Closing the box keeps nothing: the fetched file goes at once.
TEST_F(OpenItemTest, DocumentNoApplicationOpensIsRemovedUnlessSaved) {
    ASSERT_EQ(mkdir(home.File("bin").c_str(), 0700), 0);
    // For the second query the test in brackets fails and nothing is printed. The exit 0 keeps
    // that from looking like a failed query: the answer is that there is no application.
    home.Write("bin/xdg-mime", "#!/bin/sh\n[ \"$2\" = filetype ] && echo audio/x-wav\nexit 0\n");
    ASSERT_EQ(chmod(home.File("bin/xdg-mime").c_str(), 0700), 0);
    const test::ScopedEnv path("PATH", (home.File("bin") + ":/usr/bin:/bin").c_str());
    // "gio open" counts as a generic opener by its first two words, so the MIME database is asked
    // here too.
    WriteIni("[Views]\naudio/x-wav=gio open %f\n");
    FakeDoc item('s', "/snd/bell.wav");
    item.flags |= HasViews | GopherPlus;
    item.Attributes().views = {{"audio/x-wav", "", "<1K>", "", 0}};
    item.bestView = 0;
    const unsigned long started = StartedChildCount();
    EXPECT_EQ(Open(item), nullptr);
    ExpectOneBox("No application on this desktop opens documents of the type\naudio/x-wav");
    // No answer is queued, so the box is simply closed, and closing it must not lead to a save
    // dialog.
    EXPECT_TRUE(desktop.fileRequests.empty());
    EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
    EXPECT_EQ(StartedChildCount(), started);
}

TEST_F(OpenItemTest, SaveToFileAsksWhereAndViewsNothing) {
    WriteIni("[Views]\nfile=Save-To-File\n");
    desktop.fileAnswers.push_back(home.File("prog.zip"));
    FakeDoc item('9', "/bin/prog.zip");
    Open(item);
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].title, "Save Doc As");
    EXPECT_EQ(desktop.fileRequests[0].suggestedName, "prog.zip");
    ASSERT_EQ(item.fetches.size(), 1u);
    // The fetch goes directly to the chosen path, so there is no temporary copy to move or sweep.
    EXPECT_EQ(item.fetches[0].path, home.File("prog.zip"));
    EXPECT_EQ(ReadFile(home.File("prog.zip")), item.contents);
    EXPECT_TRUE(desktop.documents.empty());
}

TEST_F(OpenItemTest, InternalTextAndImageGoToTheDesktop) {
    WriteIni("[Views]\ntext=internal-text\nimage=Internal-Image\n");
    FakeDoc text('0', "/docs/readme.txt");
    FakeDoc image('I', "/pics/cat.png");
    image.contents = "\x89PNG...";
    Open(text);
    Open(image);
    ASSERT_EQ(desktop.documents.size(), 2u);
    EXPECT_EQ(desktop.documents[0].document.kind, DocumentKind::Text);
    EXPECT_EQ(desktop.documents[0].document.title, "Doc");
    // The window's title is the item's, but the name offered for saving is the last part of the
    // selector.
    EXPECT_EQ(desktop.documents[0].document.saveName, "readme.txt");
    EXPECT_EQ(desktop.documents[0].bytes, text.contents);
    EXPECT_EQ(desktop.documents[1].document.kind, DocumentKind::Image);
    EXPECT_EQ(desktop.documents[1].bytes, image.contents);
    // The window has read the file: nothing is left to sweep.
    EXPECT_TRUE(DirectoryEntries(tmpDir).empty());
    // A document shown by the client itself has no child process, so it must not be on the list of
    // launched viewers.
    EXPECT_TRUE(LaunchedViewerList().empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

} // namespace
} // namespace corvane
