#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/document_transfer_output.h"
#include "viewers/launched_viewers.h"
#include "viewers/temp_files.h"
#include "viewers_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace corvane {
namespace {

using test::FileExists;
using test::ListDirectory;
using test::ReadFile;
using test::ReadRecord;

// A document whose fetch writes a fixed text, so that opening runs
// without a server; it records how it was asked.
class FakeDoc : public CGopherDocItem {
public:
    FakeDoc(char type, const std::string& selector)
        : CGopherDocItem(type, "Doc", 70, "127.0.0.1", selector) {}

    struct Fetch {
        std::string plusRequest;
        int transferType;
        std::string path;
        bool existed; // the file was there before the fetch
    };

    bool FetchToFile(const std::string& plusRequest, int transferType, CGopherSetup&,
                     const FetchTarget& target) override {
        const std::string& path = target.path;
        fetches.push_back({plusRequest, transferType, path, FileExists(path)});
        if (target.descriptor >= 0)
            close(target.descriptor);
        if (!fetchSucceeds)
            return false;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        return true;
    }
    int ChooseBestView() override { return bestView; }
    bool PrepareAsk(CGopherSetup&) override {
        ++askRuns;
        return askAnswered;
    }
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
    OpenItemTest() { TempCounter = 0; }

    // Opens `item` with TmpDir set to the test's directory.
    std::unique_ptr<CGopherMenu> Open(CGopherItem& item, int view = -1, bool copyMode = false) {
        CGopherSetup settings;
        settings.TmpDir = tmpDir;
        settings.CopyMode = copyMode ? 1 : 0;
        return item.OpenItem(settings, view);
    }
    void ExpectOneBox(const std::string& text, const std::string& caption = kSorryCaption) {
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, text);
        EXPECT_EQ(desktop.boxes[0].caption, caption);
    }
};

TEST_F(OpenItemTest, DocumentIsFetchedIntoTempFileAndViewed) {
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
    EXPECT_TRUE(item.fetches[0].existed);

    WaitForLaunchedViewers();
    EXPECT_EQ(ReadRecord(record), (std::vector<std::string>{home.path(), path}));
    EXPECT_EQ(ReadFile(record + ".content"), item.contents);
    EXPECT_TRUE(FileExists(path)); // until the sweep
    EXPECT_EQ(CleanUpViewers(), 1);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(OpenItemTest, HostileSelectorRunsNothingAndStaysInTmpDir) {
    WriteIni("[Views]\nfile=" + RecordCommand("%f %s") + "\n");
    const std::string marker = home.File("pwned");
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
        unlink(record.c_str());
        FakeDoc item('9', selector);
        Open(item);
        EXPECT_TRUE(desktop.boxes.empty()) << selector;
        WaitForLaunchedViewers();
        const std::vector<std::string> fields = ReadRecord(record);
        ASSERT_EQ(fields.size(), 3u) << selector;
        const std::string& path = fields[1];
        EXPECT_EQ(path.rfind(tmpDir + "/", 0), 0u) << path;
        EXPECT_EQ(path.find('/', tmpDir.size() + 1), std::string::npos) << path;
        EXPECT_EQ(fields[2], selector);
    }
    EXPECT_FALSE(FileExists(marker));
    EXPECT_EQ(ListDirectory(tmpDir).size(), std::size(selectors));
    EXPECT_EQ(CleanUpViewers(), static_cast<int>(std::size(selectors)));
    EXPECT_TRUE(ListDirectory(tmpDir).empty());
}

TEST_F(OpenItemTest, FailuresAreReportedAndLeaveNoFile) {
    struct Case {
        std::string ini;
        std::string tmp; // "" for the test's directory
        bool fetchSucceeds;
        std::string message; // "" for none
        bool fetched;
    };
    const std::string missingDir = home.File("no-such-dir");
    home.Write("plain", "");
    const Case cases[] = {
        {"[Views]\nimage=xv %f\n", "", true, "No Viewer for view type:\ntext", false},
        {"[Views]\ntext=view %f\n[Disabled]\ntext=Yes\n", "", true,
         "The Viewer: view %f\nFor view type:text\nis disabled", false},
        {"[Views]\ntext=corvane-no-such-viewer %f\n", "", true,
         "Could not exec corvane-no-such-viewer " + tmpDir + "/about.bin\n return code was 2",
         true},
        {"[Views]\ntext=" + RecordCommand("%f") + "\n[Dir]\ntext=" + missingDir + "\n", "", true,
         "Could not exec " + RecordCommand(tmpDir + "/about.bin") + "\n return code was 3", true},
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
        CGopherSetup settings;
        settings.TmpDir = c.tmp.empty() ? tmpDir : c.tmp;
        EXPECT_EQ(item.OpenItem(settings, -1), nullptr);
        if (c.message.empty())
            EXPECT_TRUE(desktop.boxes.empty());
        else
            ExpectOneBox(c.message);
        EXPECT_EQ(item.fetches.size(), c.fetched ? 1u : 0u);
        EXPECT_TRUE(ListDirectory(tmpDir).empty());
        EXPECT_TRUE(LaunchedViewerList().empty());
    }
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
    EXPECT_EQ(item.fetches[0].plusRequest, "\t+image/gif En_US");
    EXPECT_EQ(item.fetches[0].transferType, 3);
    EXPECT_EQ(item.fetches[0].path, tmpDir + "/cat.gif");
    WaitForLaunchedViewers();

    item.bestView = 0;
    Open(item, -1);
    ASSERT_EQ(item.fetches.size(), 2u);
    EXPECT_EQ(item.fetches[1].plusRequest, "\t+text/plain");
    EXPECT_EQ(item.fetches[1].transferType, 1);
    EXPECT_TRUE(desktop.boxes.empty());

    Open(item, 2);
    ExpectOneBox("No Such View", kInternalErrorCaption);
    desktop.boxes.clear();
    item.bestView = -1;
    Open(item, -1);
    ExpectOneBox("No suitable viewer defined for this document\nDefine viewer using viewer "
                 "setup\n\nYou can also define new view types\nRefer to documentation");
    EXPECT_EQ(item.fetches.size(), 2u);
}

TEST_F(OpenItemTest, InternalViewers) {
    WriteIni("[Views]\ntext=Internal-Directory\nimage/gif=internal-index\n[Ext]\nimage/gif=gif\n");
    FakeDoc doc('0', "0/doc");
    EXPECT_NE(Open(doc), nullptr);
    FakeDoc gif('g', "/a.gif");
    EXPECT_NE(Open(gif, -1, true), nullptr); // copy mode still opens internally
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
    desktop.fileAnswers.push_back(saved);
    FakeDoc item('9', "/bin/prog.zip");
    Open(item, -1, true);
    ASSERT_EQ(item.fetches.size(), 1u);
    EXPECT_EQ(item.fetches[0].path, saved);
    EXPECT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(ReadFile(saved), item.contents);

    // No viewer is needed to save; cancelling fetches nothing.
    WriteIni("[Views]\n");
    Open(item, -1, true);
    EXPECT_EQ(item.fetches.size(), 1u);
    EXPECT_EQ(desktop.fileRequests.size(), 2u);

    WaitForLaunchedViewers();
    EXPECT_FALSE(FileExists(record));
    EXPECT_EQ(CleanUpViewers(), 0);
    EXPECT_TRUE(FileExists(saved));
    EXPECT_TRUE(ListDirectory(tmpDir).empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(OpenItemTest, AskFormComesFirst) {
    WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\n");
    FakeDoc item('0', "0/form");
    item.flags |= GopherPlus | HasAsk;
    item.askAnswered = false;
    Open(item);
    EXPECT_EQ(item.askRuns, 1);
    EXPECT_TRUE(item.fetches.empty());
    item.askAnswered = true;
    Open(item);
    EXPECT_EQ(item.askRuns, 2);
    EXPECT_EQ(item.fetches.size(), 1u);
}

} // namespace
} // namespace corvane
