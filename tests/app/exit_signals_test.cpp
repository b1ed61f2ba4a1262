// The real program ended by SIGTERM as by Exit; --open showing a document in
// its own window until that closes; no settings directory, no start.
#include "support/pygopherd_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

pid_t Spawn(std::vector<std::string> args, const std::string& err) {
    args.insert(args.begin(), CORVANE_BINARY);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    unsetenv("QT_QPA_PLATFORM");
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The exit status, or -1 when the program has not ended within `limit`.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

TEST(ExitSignalsTest, TermAndHangUpCloseTheWindowAsExitDoes) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempHome home;
        home.Write("CORVANE.INI", "[InitialConnection]\nGopherServer=\n");
        const pid_t pid = Spawn({}, home.File("err"));
        ASSERT_GT(pid, 0);
        // The window is up once it has shown the (empty) bookmark list.
        std::this_thread::sleep_for(1500ms);
        kill(pid, signal);
        EXPECT_EQ(WaitFor(pid, 10s), 0) << home.Read("err");
        // Closing wrote the window's place, as Exit does.
        EXPECT_NE(home.Read("CORVANE.INI").find("[Position]"), std::string::npos);
    }
}

TEST(ExitSignalsTest, OpenShowsTextInItsWindowUntilClosed) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    TempHome home;
    home.Write("CORVANE.INI",
               "[files]\nTmpDir=" + home.File("tmp") +
                   "\n[Views]\ntext=internal-text\n[TransferType]\ntext=asciiunix\n");
    const pid_t pid =
        Spawn({"--open", "gopher://127.0.0.1:" + std::to_string(server.port()) + "/0/hello.txt"},
              home.File("err"));
    ASSERT_GT(pid, 0);
    // The window read the file whole and the file went at once.
    ASSERT_TRUE(Eventually([&] {
        return home.Read("TMPFILES.LST").find("hello.txt") != std::string::npos &&
               !Exists(home.File("tmp/hello.txt"));
    })) << home.Read("err");
    std::this_thread::sleep_for(300ms);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "--open returned while its window was open";
    // Closing the window (here by SIGTERM) ends it.
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, 10s), 0) << home.Read("err");
}

TEST(ExitSignalsTest, NoSettingsDirectoryStops) {
    TempHome home;
    home.Write("file", "");
    setenv("CORVANE_HOME", home.File("file/corvane").c_str(), 1);
    const pid_t pid = Spawn({"--list", "gopher://127.0.0.1:9/1/"}, home.File("err"));
    EXPECT_EQ(WaitFor(pid, 10s), 1);
    setenv("CORVANE_HOME", home.path().c_str(), 1);
    EXPECT_EQ(home.Read("err"), "corvane: The settings directory\n" + home.File("file/corvane") +
                                    "\ncannot be made\n");
}

} // namespace
} // namespace corvane::test
