// The command line as a shell user meets it: short options, unknown ones, no
// display, and output that cannot be written.
#include "support/scoped_env.h"
#include "support/scripted_server.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvane::test {
namespace {

// One finished run. The status of -1 stands until RunProgram's result replaces it.
struct Ran {
    int status = -1;
    std::string out, err;
};

class CommandLine : public ::testing::Test {
protected:
    // Runs the built program with both streams sent to files, then copies their text into the
    // result. The copies matter because the next run in the same test uses the same file names. A
    // given `output` replaces the file for standard output, and `out` then stays empty.
    Ran Run(const std::vector<std::string>& words, const std::string& output = "") {
        std::vector<std::string> args{CORVANE_BINARY};
        args.insert(args.end(), words.begin(), words.end());
        Ran ran;
        const std::string out = output.empty() ? home.File("out") : output;
        ran.status = RunProgram(args, ProgramOptions().Output(out).Error(home.File("err")),
                                std::chrono::seconds(20));
        ran.out = output.empty() ? home.Read("out") : "";
        ran.err = home.Read("err");
        return ran;
    }

    // The fixture is built anew for each test, so files are shared between the runs of one test
    // but not between tests.
    TempHome home;
};

TEST_F(CommandLine, ShortOptionsAreTheLongOnes) {
    EXPECT_EQ(Run({"-h"}).out, Run({"--help"}).out);
    // Two runs that both printed nothing would compare equal above, so the help text itself is
    // looked for as well.
    EXPECT_NE(Run({"-h"}).out.find("-h, --help"), std::string::npos);
    const Ran version = Run({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, Run({"--version"}).out);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(version.out.rfind("corvane " CORVANE_VERSION "\nCopyright ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("MIT licence"), std::string::npos);
}

// The second case puts the option after an address, so words behind the address must be checked
// too. Status 2 sets a usage error apart from the status 1 of the failures below.
TEST_F(CommandLine, AnUnknownOptionIsNamed) {
    for (const auto& words :
         std::vector<std::vector<std::string>>{{"--bogus"}, {"gopher://127.0.0.1/", "--bogus"}}) {
        const Ran ran = Run(words);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, "corvane: unknown option '--bogus'\nTry 'corvane --help'.\n");
        EXPECT_EQ(ran.out, "");
    }
}

TEST_F(CommandLine, NoDisplayIsSaidPlainly) {
    // QT_QPA_PLATFORM is cleared too, since a value such as "offscreen" lets Qt run without a
    // display. The three objects must live until Run returns.
    ScopedEnv noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr),
        noPlatform("QT_QPA_PLATFORM", nullptr);
    const Ran ran = Run({});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "corvane: cannot open the window: no display (set DISPLAY, or use "
                       "--list, --fetch or --open)\n");
}

TEST_F(CommandLine, OutputThatCannotBeWrittenFails) {
    ScriptedServer server(Reply("0Doc\t/doc\tsomewhere\t70\r\n.\r\n"));
    const std::string url = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/1/";
    for (const auto& words :
         std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"--list", url}}) {
        // On Linux each write to /dev/full fails with ENOSPC, which gives the reason at the end of
        // the message. Buffered output may meet that error only when it is flushed.
        const Ran ran = Run(words, "/dev/full");
        EXPECT_EQ(ran.status, 1) << words[0];
        EXPECT_EQ(ran.err, "corvane: cannot write to standard output: No space left on device\n")
            << words[0];
    }
}

TEST_F(CommandLine, TheHeadlessModesKeepNoHistory) {
    ScriptedServer server(Reply("0Doc\t/doc\tsomewhere\t70\r\n.\r\n"));
    const std::string base = "gopher://127.0.0.1:" + std::to_string(server.port());
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--list", base + "/1/"},
             {"--fetch", base + "/0/doc", "--output", home.File("doc")}}) {
        // Success is required first, as a run that failed early would leave no folder either.
        EXPECT_EQ(Run(words).status, 0) << words[0];
        // TempHome points XDG_DATA_HOME here: nothing made, not even the folder.
        EXPECT_FALSE(std::filesystem::exists(home.File("data/corvane"))) << words[0];
    }
}

} // namespace
} // namespace corvane::test
