// The real program ended by SIGTERM as by Exit; --open showing a document in
// its own window until that closes; no settings directory, no start.
#include "support/pygopherd_server.h"
#include "support/scoped_env.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// Starts the window (or a mode) with its messages sent to `err`.
std::unique_ptr<Program> StartCorvane(std::vector<std::string> args, const std::string& err) {
    args.insert(args.begin(), CORVANE_BINARY);
    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<Program>(
        args, ProgramOptions().Input("/dev/null").Output("/dev/null").Error(err));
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

// Whether the process has a handler of its own for `signal` (its SigCgt mask).
bool CatchesSignal(pid_t pid, int signal) {
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("\nSigCgt:");
    if (at == std::string::npos)
        return false;
    const unsigned long long caught = std::strtoull(status.c_str() + at + 8, nullptr, 16);
    return (caught >> (signal - 1)) & 1u;
}

TEST(ExitSignalsTest, TermAndHangUpCloseTheWindowAsExitDoes) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempHome home;
        home.Write("CORVANE.INI", "[InitialConnection]\nGopherServer=\n");
        const auto corvane = StartCorvane({}, home.File("err"));
        ASSERT_TRUE(corvane->started());
        // The window is built once it handles the signals itself.
        ASSERT_TRUE(Eventually([&] { return CatchesSignal(corvane->pid(), signal); }));
        corvane->Signal(signal);
        EXPECT_EQ(corvane->Wait(10s), 0) << home.Read("err");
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
    const auto corvane = StartCorvane(
        {"--open", "gopher://127.0.0.1:" + std::to_string(server.port()) + "/0/hello.txt"},
        home.File("err"));
    ASSERT_TRUE(corvane->started());
    // The window read the file whole and the file went at once.
    ASSERT_TRUE(Eventually([&] {
        return home.Read("TMPFILES.LST").find("hello.txt") != std::string::npos &&
               !FileExists(home.File("tmp/hello.txt"));
    })) << home.Read("err");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(corvane->Running()) << "--open returned while its window was open";
    // Closing the window (here by SIGTERM) ends it.
    corvane->Signal(SIGTERM);
    EXPECT_EQ(corvane->Wait(10s), 0) << home.Read("err");
}

TEST(ExitSignalsTest, NoSettingsDirectoryStops) {
    TempHome home;
    home.Write("file", "");
    ScopedEnv settings("CORVANE_HOME", home.File("file/corvane").c_str());
    EXPECT_EQ(StartCorvane({"--list", "gopher://127.0.0.1:9/1/"}, home.File("err"))->Wait(10s), 1);
    EXPECT_EQ(home.Read("err"), "corvane: The settings directory\n" + home.File("file/corvane") +
                                    "\ncannot be made\n");
}

} // namespace
} // namespace corvane::test
