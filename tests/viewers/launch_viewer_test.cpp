/*
 * Starts programs as child processes through LaunchViewer and follows them to their end. A test
 * waits with WaitForLaunchedViewers and then reads what the child left: the record file, a probe's
 * output or an exit status. Launch, sweep and report share the list behind LaunchedViewerList:
 * CleanUpViewers notices ended children and deletes their documents after a grace time, while
 * ReportFailedViewers turns bad exit statuses into desktop boxes. The order in which a test waits,
 * sweeps and reports is therefore part of what it checks.
 */
#include "viewers/launch_viewer.h"

#include "viewers/launched_viewers.h"
#include "viewers_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

using test::FileExists;
using test::ReadRecord;
using test::ViewerFixture;

// Leaves display at its default; the tests that read the text of a failure box set it themselves.
ViewerCommandLine Command(std::vector<std::string> arguments) {
    ViewerCommandLine line;
    line.arguments = std::move(arguments);
    return line;
}

class LaunchViewerTest : public test::ViewersTest {
protected:
    // Several tests name tmpDir as a working directory, so it has to exist before they launch
    // anything.
    LaunchViewerTest() { mkdir(tmpDir.c_str(), 0700); }
    std::string MakeFile(const std::string& name, const std::string& contents, mode_t mode) {
        const std::string path = home.File(name);
        home.Write(name, contents);
        chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(LaunchViewerTest, RunsWithArgumentsInDirectory) {
    // The directory has two leading blanks, and the arguments hold a space, a substitution and an
    // empty string. The record must show the directory without the blanks and the arguments
    // unchanged, so no shell may split or expand them on the way.
    const LaunchResult r =
        LaunchViewer(Command({"/bin/sh", ViewerFixture("record_viewer.sh"), "a b", "$(x)", ""}),
                     "  " + tmpDir, nullptr);
    ASSERT_TRUE(r.started);
    EXPECT_GT(r.task, 0);
    WaitForLaunchedViewers();
    EXPECT_EQ(ReadRecord(record), (std::vector<std::string>{tmpDir, "a b", "$(x)", ""}));
    // Only the child changes directory; the client must not have moved to tmpDir along with it.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_NE(std::string(cwd), tmpDir);
}

TEST_F(LaunchViewerTest, ProgramFoundOnPathAndDriveLetterIgnored) {
    // A name without a slash is looked up on PATH, and the "C:" in front of the directory is
    // dropped.
    ASSERT_TRUE(
        LaunchViewer(Command({"sh", ViewerFixture("record_viewer.sh")}), "C:" + tmpDir, nullptr)
            .started);
    WaitForLaunchedViewers();
    EXPECT_EQ(ReadRecord(record), std::vector<std::string>{tmpDir});
}

TEST_F(LaunchViewerTest, FailureCodes) {
    const std::string script = MakeFile("script", "#!/bin/sh\n", 0644);
    const std::string junk = MakeFile("junk", "not a program\n", 0755);
    struct Case {
        std::vector<std::string> arguments;
        std::string directory;
        int code;
    };
    // The file modes choose the code: script exists but has no execute bit, so access is denied,
    // as for a directory. junk may be executed but has no format the system can run, and must not
    // be handed to a shell instead.
    const Case cases[] = {
        {{"corvane-no-such-viewer"}, "", LaunchProgramNotFound},
        {{home.File("nothing/here")}, "", LaunchProgramNotFound},
        {{}, "", LaunchProgramNotFound},
        {{script}, "", LaunchAccessDenied},
        {{home.path()}, "", LaunchAccessDenied},
        {{junk}, "", LaunchNotExecutable},
    };
    for (const Case& c : cases) {
        const LaunchResult r = LaunchViewer(Command(c.arguments), c.directory, nullptr);
        EXPECT_FALSE(r.started) << (c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(r.code, c.code) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
    EXPECT_TRUE(LaunchedViewerList().empty());
}

// A missing working directory, or a file in its place, is passed over.
TEST_F(LaunchViewerTest, MissingDirectoryStartsWhereTheClientStands) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string script = MakeFile("script", "#!/bin/sh\n", 0644);
    for (const std::string& dir : {home.File("no-such-dir"), script}) {
        // A record left from the first turn would pass the check even if the second viewer never
        // ran.
        unlink(record.c_str());
        ASSERT_TRUE(
            LaunchViewer(Command({"/bin/sh", ViewerFixture("record_viewer.sh")}), dir, nullptr)
                .started)
            << dir;
        WaitForLaunchedViewers();
        EXPECT_EQ(ReadRecord(record), std::vector<std::string>{cwd}) << dir;
    }
}

TEST_F(LaunchViewerTest, ClientDescriptorsStayWithTheClient) {
    const int fd = open(home.File("held").c_str(), O_WRONLY | O_CREAT, 0600); // no O_CLOEXEC
    ASSERT_GE(fd, 0);
    // $$ is the probing shell's own process id, so the path exists only if the shell inherited the
    // descriptor of that number. A plain fork and exec would pass it on.
    const std::string probe = "if [ -e /proc/$$/fd/" + std::to_string(fd) +
                              " ]; then echo open; else echo closed; fi > " + home.File("fds");
    ASSERT_TRUE(LaunchViewer(Command({"/bin/sh", "-c", probe}), "", nullptr).started);
    WaitForLaunchedViewers();
    close(fd);
    EXPECT_EQ(test::ReadFile(home.File("fds")), "closed\n");
}

TEST_F(LaunchViewerTest, CleanUpDeletesFilesOfEndedViewersOnly) {
    const std::string held = MakeFile("held.txt", "x", 0600);
    const std::string done = MakeFile("done.txt", "y", 0600);
    // This viewer runs until the file gate appears, which keeps one document in use while the
    // other one's viewer ends.
    const LaunchResult holding =
        LaunchViewer(Command({"/bin/sh", ViewerFixture("hold_viewer.sh")}), "", &held);
    const LaunchResult finished = LaunchViewer(Command({"/bin/true"}), "", &done);
    ASSERT_TRUE(holding.started);
    ASSERT_TRUE(finished.started);
    ASSERT_EQ(LaunchedViewerList().size(), 2u);

    // The finished viewer's file stays for the grace time, then goes.
    for (int i = 0; i < 200 && !LaunchedViewerList().back().ended; ++i) {
        EXPECT_EQ(CleanUpViewers(), 0);
        usleep(10000);
    }
    EXPECT_TRUE(FileExists(done));
    // Passing in the time saves waiting for it. Two seconds short of the grace time is still too
    // early, as long as the viewer ended less than two seconds ago.
    EXPECT_EQ(CleanUpViewers(ViewerClock::now() + kTempFileGrace - std::chrono::seconds(2)), 0);
    EXPECT_EQ(test::SweepAfterGrace(), 1);
    EXPECT_FALSE(FileExists(done));
    EXPECT_TRUE(FileExists(held));
    ASSERT_EQ(LaunchedViewerList().size(), 1u);
    EXPECT_EQ(LaunchedViewerList().front().task, holding.task);
    // However late the sweep, a document whose viewer still runs is kept.
    EXPECT_EQ(test::SweepAfterGrace(), 0);

    home.Write("gate", "");
    WaitForLaunchedViewers();
    // The end of the holding viewer starts its document's own grace time, so this sweep deletes
    // nothing and the later one does.
    EXPECT_EQ(CleanUpViewers(), 0);
    EXPECT_EQ(test::SweepAfterGrace(), 1);
    EXPECT_FALSE(FileExists(held));
    EXPECT_TRUE(LaunchedViewerList().empty());
}

TEST_F(LaunchViewerTest, ViewerFailingAtOnceIsReported) {
    ViewerCommandLine failing = Command({"/bin/sh", "-c", "exit 4"});
    // The box quotes display and not the arguments: what runs here is sh, but the text names
    // xdg-open.
    failing.display = "xdg-open /tmp/x.txt";
    const std::string file = MakeFile("x.txt", "x", 0600);
    ASSERT_TRUE(LaunchViewer(failing, "", &file).started);
    ASSERT_TRUE(LaunchViewer(Command({"/bin/true"}), "", nullptr).started);
    WaitForLaunchedViewers();
    EXPECT_EQ(ReportFailedViewers(), 1); // the one ending well is not reported
    EXPECT_EQ(ReportFailedViewers(), 0); // once only
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "The viewer\nxdg-open /tmp/x.txt\nended with status 4");
    EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::SaveAsClose);
    EXPECT_TRUE(FileExists(file)); // Close: it stays for its sweep
    EXPECT_TRUE(desktop.fileRequests.empty());
}

// Save As in the failure box moves the document to the name chosen; the
// sweep has nothing left to delete.
TEST_F(LaunchViewerTest, FailedViewersDocumentCanBeSaved) {
    ViewerCommandLine failing = Command({"/bin/sh", "-c", "exit 4"});
    failing.display = "xdg-open report.pdf";
    const std::string file = MakeFile("report", "%PDF-1.4", 0600);
    // The last argument holds the title and the file name for the save dialog. The file itself is
    // called report, so the suggested report.pdf cannot come from its path.
    ASSERT_TRUE(LaunchViewer(failing, "", &file, {"Annual Report", "report.pdf"}).started);
    WaitForLaunchedViewers();
    // The answers are queued first because ReportFailedViewers shows the box and the save dialog
    // before it returns.
    desktop.boxAnswers.push_back(BoxAnswer::SaveAs);
    desktop.fileAnswers.push_back(home.File("kept.pdf"));
    EXPECT_EQ(ReportFailedViewers(), 1);
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].title, "Save Annual Report As");
    EXPECT_EQ(desktop.fileRequests[0].suggestedName, "report.pdf");
    EXPECT_EQ(home.Read("kept.pdf"), "%PDF-1.4");
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(LaunchedViewerList().empty());
}

TEST_F(LaunchViewerTest, FailureEndedBeforeASweepIsStillReported) {
    ViewerCommandLine failing = Command({"/bin/sh", "-c", "exit 3"});
    failing.display = "telnet example.org";
    // Without a document there is no file to wait for, yet the sweep must keep the exit status
    // until it has been reported.
    ASSERT_TRUE(LaunchViewer(failing, "", nullptr).started);
    WaitForLaunchedViewers();
    // The window's tick may sweep between the child's end and the report.
    CleanUpViewers();
    EXPECT_EQ(ReportFailedViewers(), 1);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "The viewer\ntelnet example.org\nended with status 3");
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::Ok); // no document to keep
}

// The state letter of a process, or 0 when there is none.
char ProcessState(pid_t pid) {
    // The line reads like "123 (a) b) Z 1": the name in parentheses may itself hold blanks and
    // parentheses, so the search is for the last one. Here that is at index 9, and the state
    // letter follows at 11. A process that is gone yields no text and so 0.
    const std::string stat = test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

TEST_F(LaunchViewerTest, UnrecordedChildrenAreReaped) {
    const LaunchResult r = LaunchViewer(Command({"/bin/true"}), "", nullptr);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(LaunchedViewerList().empty());
    // Ended, not yet reaped: a zombie of ours.
    for (int i = 0; i < 500 && ProcessState(r.task) != 'Z'; ++i)
        usleep(10000);
    ASSERT_EQ(ProcessState(r.task), 'Z');
    // The result counts deleted files, so it is 0, but the call must still wait for the child:
    // only then does the zombie leave /proc.
    EXPECT_EQ(CleanUpViewers(), 0);
    EXPECT_EQ(ProcessState(r.task), 0);
}

} // namespace
} // namespace corvane
