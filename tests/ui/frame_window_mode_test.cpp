#include "config/gopher_setup.h"
#include "platform/ini_store.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace corvane::test {
namespace {

// `corvane URL` opens the URL in the window in place of Go Home.
TEST(WindowMode, TheUrlOnTheCommandLineIsOpenedAtStartUp) {
    if (!std::filesystem::exists(CORVANE_BINARY))
        GTEST_SKIP() << "corvane is not built";
    TempHome home;
    EnsureDefaultIni();
    WriteProfileString(IniPath(), "InitialConnection", "GopherServer", "");
    ScriptedServer server(Reply("0Hello\t/hello\t127.0.0.1\t70\r\n.\r\n"));
    const std::string url =
        "gopher://127.0.0.1:" + std::to_string(server.port()) + "/1/start%20here";

    std::vector<std::string> args = {CORVANE_BINARY, "-platform", "offscreen", url};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, CORVANE_BINARY, nullptr, nullptr, argv.data(), environ), 0);

    EXPECT_TRUE(server.WaitForFinished(1, 10000));
    EXPECT_EQ(server.Received(0), "/start here\r\n");
    // Still running: the window stays open until it is closed.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace
} // namespace corvane::test
