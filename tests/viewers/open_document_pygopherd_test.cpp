// Opening real documents from pygopherd: the fetch writes into the file
// made for it and the viewer sees the document's text.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "support/pygopherd_server.h"
#include "viewers/launched_viewers.h"
#include "viewers/temp_files.h"
#include "viewers_fixture.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::FileExists;
using test::ReadFile;
using test::ReadRecord;

class OpenDocumentTest : public test::ViewersTest {
protected:
    OpenDocumentTest() {
        TempCounter = 0;
        WriteIni("[Views]\ntext=" + RecordCommand("%f") + "\ntext/plain=" + RecordCommand("%f") +
                 "\n[TransferType]\ntext=asciiunix\ntext/plain=asciiunix\n");
    }
    test::PygopherdServer server;
};

TEST_F(OpenDocumentTest, TextDocumentReachesTheViewer) {
    ASSERT_TRUE(server.running());
    const std::string expected = ReadFile(test::PygopherdServer::FixtureRoot() + "/sub/inner.txt");
    struct Case {
        bool gopherPlus;
        std::string name;
    };
    for (const Case& c : {Case{false, "inner.txt"}, Case{true, "inner0.txt"}}) {
        SCOPED_TRACE(c.gopherPlus);
        CGopherDocItem item('0', "Inner", server.port(), "127.0.0.1", "/sub/inner.txt");
        if (c.gopherPlus) {
            item.flags |= GopherPlus | HasViews;
            item.Attributes().views = {{"text/plain", "", "<1K>", "", 26}};
        }
        CGopherSetup settings;
        settings.TmpDir = tmpDir;
        settings.NetworkFlags = NetUseVendor;
        EXPECT_EQ(item.OpenItem(settings, 0), nullptr);
        EXPECT_TRUE(desktop.boxes.empty());
        WaitForLaunchedViewers();
        const std::vector<std::string> fields = ReadRecord(record);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[1], tmpDir + "/" + c.name);
        EXPECT_EQ(ReadFile(record + ".content"), expected);
        // Still there for the next viewer's name; gone after the sweep.
        if (c.gopherPlus) {
            EXPECT_EQ(test::SweepAfterGrace(), 2);
        }
    }
    EXPECT_TRUE(test::DirectoryEntries(tmpDir).empty());
}

TEST_F(OpenDocumentTest, FailedFetchLeavesNoFile) {
    ASSERT_TRUE(server.running());
    // A Gopher+ request for a view the server refuses.
    CGopherDocItem item('0', "Missing", server.port(), "127.0.0.1", "/no/such.txt");
    item.flags |= GopherPlus | HasViews;
    item.Attributes().views = {{"text/plain", "", "", "", 0}};
    CGopherSetup settings;
    settings.TmpDir = tmpDir;
    EXPECT_EQ(item.OpenItem(settings, 0), nullptr);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    // "--2" is the reply's length form; the error number starts the next line.
    EXPECT_EQ(desktop.boxes[0].text.rfind("(Error 1)  Item is not available.\n", 0), 0u)
        << desktop.boxes[0].text;
    WaitForLaunchedViewers();
    EXPECT_FALSE(FileExists(record));
    EXPECT_TRUE(test::DirectoryEntries(tmpDir).empty());
}

} // namespace
} // namespace corvane
