// Documents opened from the real window against pygopherd: text and images
// in the program's own windows, programs saved rather than opened, and a
// viewer that fails at once reported.
#include "frame_fixture.h"

#include "gplus/attribute_menus.h"
#include "support/pygopherd_server.h"
#include "support/scoped_env.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"
#include "support/viewer_sweep.h"
#include "ui/document_window.h"
#include "ui/image_viewer_window.h"
#include "ui/text_view.h"
#include "ui/text_viewer_window.h"
#include "viewers/launched_viewers.h"

#include <QDir>
#include <QElapsedTimer>

#include <optional>
#include <sys/stat.h>

namespace corvane::test {
namespace {

class FrameDocuments : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(server.running());
        SetIni("files", "TmpDir", home.File("tmp"));
        Start();
        CGopherDirItem dir("Viewers", server.port(), "127.0.0.1", "/viewers");
        ASSERT_TRUE(Navigate(dir, true, -1));
        ASSERT_TRUE(desktop.boxes.empty());
    }
    void TearDown() override {
        // Viewers started here leave nothing for later tests to sweep.
        WaitForLaunchedViewers();
        SweepAfterGrace();
        CloseDocumentWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameTest::TearDown();
    }

    // Opens the line whose selector ends in `name`, as a double click does.
    void OpenLine(const std::string& name) {
        for (int i = 0; i < frame->LineCount(); ++i) {
            const CGopherItem* item = frame->State().Current()->At(i);
            if (item->selector.size() >= name.size() &&
                item->selector.compare(item->selector.size() - name.size(), name.size(), name) ==
                    0) {
                Navigate(*item, true, -1);
                return;
            }
        }
        ADD_FAILURE() << "no line for " << name;
    }
    std::string Fixture(const std::string& name) {
        return ReadFile(server.root() + "/viewers/" + name);
    }
    void Screenshot(QWidget* window, const char* name) {
        window->grab().save(QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR)).filePath(name));
    }

    // Stand-ins for the desktop's xdg-mime, answering "query filetype" and
    // "query default" with these shell commands, and for xdg-open, which
    // must not be reached.
    void DesktopWithout(const std::string& filetype, const std::string& handler) {
        mkdir(home.File("bin").c_str(), 0700);
        home.Write("bin/xdg-mime", "#!/bin/sh\ncase \"$2\" in\nfiletype) " + filetype +
                                       " ;;\ndefault) " + handler + " ;;\nesac\n");
        home.Write("bin/xdg-open", "#!/bin/sh\ntouch \"$0.ran\"\n");
        for (const char* tool : {"bin/xdg-mime", "bin/xdg-open"})
            chmod(home.File(tool).c_str(), 0700);
        path.emplace("PATH", (home.File("bin") + ":/usr/bin:/bin").c_str());
    }

    PygopherdServer server;
    std::optional<ScopedEnv> path;
};

TEST_F(FrameDocuments, TextAndImagesOpenInTheProgramsOwnWindows) {
    const std::string tempDir = home.File("tmp");
    // pygopherd announces text/x-python for the script: shown as text,
    // through the view and also when no viewer for it is configured.
    for (const char* python : {"internal-text", ""}) {
        SCOPED_TRACE(python);
        SetIni("Views", "text/x-python", python);
        OpenLine("tool.py");
        ASSERT_EQ(DocumentWindows().size(), 1u);
        auto* text = dynamic_cast<TextViewerWindow*>(DocumentWindows().back());
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(PumpUntil([text] { return text->Loaded(); }));
        EXPECT_EQ(text->Editor()->toPlainText().toStdString(), Fixture("tool.py"));
        EXPECT_EQ(text->windowTitle(), QStringLiteral("tool")); // pygopherd's name for it
        Screenshot(text, "frame_text_window.png");
        text->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    OpenLine("picture.png");
    OpenLine("anim.gif");
    OpenLine("broken.png");
    ASSERT_EQ(DocumentWindows().size(), 3u);
    auto* picture = dynamic_cast<ImageViewerWindow*>(DocumentWindows()[0]);
    auto* animation = dynamic_cast<ImageViewerWindow*>(DocumentWindows()[1]);
    auto* broken = dynamic_cast<ImageViewerWindow*>(DocumentWindows()[2]);
    ASSERT_TRUE(picture && animation && broken);
    for (const ImageViewerWindow* image : {picture, animation, broken})
        ASSERT_TRUE(PumpUntil([image] { return !image->Loading(); }));
    EXPECT_EQ(picture->Frame().size(), QSize(24, 16));
    EXPECT_EQ(picture->Frame().pixelColor(8, 7), QColor(0xf0, 0xc0, 0x20));
    EXPECT_TRUE(animation->Animated());
    EXPECT_FALSE(broken->Decoded());
    Screenshot(picture, "frame_image_window.png");
    EXPECT_TRUE(desktop.boxes.empty());
    // The windows hold the bytes; no temporary file is left behind.
    EXPECT_EQ(QDir(QString::fromStdString(tempDir)).entryList(QDir::Files), QStringList())
        << tempDir;

    // They close with the main window.
    frame->CloseMainWindow();
    EXPECT_TRUE(DocumentWindows().empty());
}

TEST_F(FrameDocuments, ProgramsAreSavedNotOpened) {
    // Taken before anything is opened; the same count at the end proves that no viewer process was
    // started, even with xdg-open configured for these types.
    const unsigned long started = StartedChildCount();
    // As shipped, and as a settings file that hands everything to xdg-open.
    for (bool generic : {false, true}) {
        SCOPED_TRACE(generic);
        if (generic) {
            for (const char* type : {"file", "unknown", "application/octet-stream",
                                     "application/x-msdos-program", "application/x-msi",
                                     "application/x-msdownload", "application/x-ms-dos-executable"})
                SetIni("Views", type, "xdg-open %f");
        }
        for (const char* name : {"setup.Exe", "tool.msi"}) {
            // Cleared for each file, so the single request checked below belongs to this one.
            desktop.fileRequests.clear();
            const std::string target = home.File(std::string("saved-") + name);
            // Answers the save dialog in advance, because the recording desktop has no user to
            // choose a file.
            desktop.fileAnswers = {target};
            OpenLine(name);
            ASSERT_EQ(desktop.fileRequests.size(), 1u) << name;
            const FileDialogRequest& request = desktop.fileRequests[0];
            EXPECT_TRUE(request.save);
            EXPECT_EQ(request.suggestedName, name);
            if (generic) {
                // rfind with position 0 looks only at the start of the string, so this tests a
                // prefix. The rest of the title is left open.
                EXPECT_EQ(request.title.rfind("Not opened: the document is ", 0), 0u)
                    << request.title;
            }
            EXPECT_EQ(home.Read(std::string("saved-") + name), Fixture(name));
        }
    }
    EXPECT_EQ(StartedChildCount(), started);
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

// The failure box offers to keep the document the viewer could not show.
TEST_F(FrameDocuments, ViewerFailingAtOnceIsReportedOnTheTick) {
    SetIni("Views", "text/x-python", "/bin/sh -c \"exit 4\" %f");
    desktop.boxAnswers = {BoxAnswer::SaveAs};
    desktop.fileAnswers = {home.File("kept.py")};
    OpenLine("tool.py");
    ASSERT_TRUE(PumpUntil([this] { return !desktop.boxes.empty(); }, 3000));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    const RecordedBox& box = desktop.boxes[0];
    EXPECT_EQ(box.caption, kSorryCaption);
    EXPECT_EQ(
        box.text.rfind("The viewer\n/bin/sh -c exit 4 " + frame->State().Settings().TmpDir, 0), 0u)
        << box.text;
    const std::string ending = "\nended with status 4";
    EXPECT_EQ(box.text.substr(box.text.size() - ending.size()), ending);
    EXPECT_EQ(box.buttons, BoxButtons::SaveAsClose);
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].suggestedName, "tool.py");
    EXPECT_EQ(home.Read("kept.py"), Fixture("tool.py"));
    EXPECT_TRUE(QDir(QString::fromStdString(home.File("tmp"))).isEmpty());
}

// On a desktop where nothing opens the type the box says so and offers to
// keep the document; xdg-open is never started.
TEST_F(FrameDocuments, TypeNoApplicationOpensOffersSaveAs) {
    DesktopWithout("echo application/pdf", "true");
    SetIni("Views", "application/pdf", "xdg-open %f");
    desktop.boxAnswers = {BoxAnswer::SaveAs};
    desktop.fileAnswers = {home.File("kept.pdf")};
    OpenLine("paper.pdf");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text,
              "No application on this desktop opens documents of the type\napplication/pdf");
    EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::SaveAsClose);
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].suggestedName, "paper.pdf");
    EXPECT_EQ(home.Read("kept.pdf"), Fixture("paper.pdf"));
    EXPECT_FALSE(FileExists(home.File("bin/xdg-open.ran")));
    EXPECT_TRUE(QDir(QString::fromStdString(home.File("tmp"))).isEmpty());
}

// A slow MIME database holds neither the window nor the document: the
// window goes on while it is asked, and no answer in time means "save".
TEST_F(FrameDocuments, SlowMimeDatabaseLeavesTheWindowAnswering) {
    DesktopWithout("sleep 4; echo application/pdf", "echo evince.desktop");
    SetIni("Views", "application/pdf", "xdg-open %f");
    QElapsedTimer clock;
    clock.start();
    qint64 tickAt = -1;
    After(200, [&] { tickAt = clock.elapsed(); });
    OpenLine("paper.pdf");
    EXPECT_GE(tickAt, 0);
    EXPECT_LT(tickAt, 1500) << "the window waited for the query";
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].title,
              "Not opened: the desktop could not tell the document's type. Save it as");
    EXPECT_FALSE(FileExists(home.File("bin/xdg-open.ran")));
    EXPECT_TRUE(QDir(QString::fromStdString(home.File("tmp"))).isEmpty());
}

// A web page nothing opens is read in the text window: its words, each link
// numbered after them and listed at the end; its images show nothing.
TEST_F(FrameDocuments, WebPageNoApplicationOpensIsShownAsText) {
    DesktopWithout("echo text/html", "true");
    SetIni("Views", "text/html", "xdg-open %f");
    OpenLine("page.html");
    ASSERT_EQ(DocumentWindows().size(), 1u);
    auto* text = dynamic_cast<TextViewerWindow*>(DocumentWindows().back());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(PumpUntil([text] { return text->Loaded(); }));
    EXPECT_EQ(text->Editor()->toPlainText().toStdString(),
              "Corvane & friends\nRead the guide first[1], then the menu[2].\n\n"
              "Links:\n[1] https://example.org/guide\n[2] gopher://127.0.0.1/1/\n");
    Screenshot(text, "frame_page_as_text.png");
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(FileExists(home.File("bin/xdg-open.ran")));
    // Both the page and its text are gone from the temporary directory.
    EXPECT_TRUE(QDir(QString::fromStdString(home.File("tmp"))).isEmpty());
}

using FrameHeaderItems = FrameTest;

// An abstract or admin item that is a directory shows its menu in the
// window, with history, as any opened menu does.
TEST_F(FrameHeaderItems, DirectoryHeaderItemsOpenTheirMenu) {
    for (int command : {kCommandFirstAbstractView, kCommandFirstAdminView}) {
        SCOPED_TRACE(command);
        ScriptedServer server(Reply("0Inside\t/inside\t127.0.0.1\t70\r\n.\r\n"));
        Start();
        CGopherMenu* menu = ShowBuiltMenu("A", 2);
        auto header = std::make_shared<CGopherDirItem>("More", server.port(), "127.0.0.1", "/more");
        CGopherItem* line = menu->At(1);
        line->flags |= GopherPlus | AttributesFetched;
        if (command == kCommandFirstAbstractView)
            line->Attributes().abstractItem = header;
        else
            line->Attributes().adminItem = header;
        frame->State().SetAttributePopupLine(1);
        const int historyBefore = frame->State().History().Count();
        Command(static_cast<CommandId>(command));
        EXPECT_EQ(server.Received(0), "/more\r\n");
        ASSERT_NE(frame->State().Current(), menu);
        EXPECT_EQ(frame->State().Current()->At(frame->LineCount() - 1)->displayName, "Inside");
        EXPECT_EQ(frame->State().History().Count(), historyBefore + 1);
        EXPECT_TRUE(desktop.boxes.empty());
        frame.reset();
    }
}

} // namespace
} // namespace corvane::test
