#include "config/gopher_setup.h"
#include "platform/ini_store.h"
#include "support/scripted_server.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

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

    Program corvane({CORVANE_BINARY, "-platform", "offscreen", url});
    ASSERT_TRUE(corvane.started());

    EXPECT_TRUE(server.WaitForFinished(1, 10000));
    EXPECT_EQ(server.Received(0), "/start here\r\n");
    // Still running: the window stays open until it is closed.
    EXPECT_TRUE(corvane.Running());
    corvane.Stop();
}

} // namespace
} // namespace corvane::test
