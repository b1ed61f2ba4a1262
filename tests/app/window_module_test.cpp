// Where the program takes its window module from: a copy of the program in
// a tree of its own, with a module planted where another user could put it.
#include "support/scoped_env.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

TEST(WindowModuleTest, OnlyASafeModuleBesideTheProgramIsLoaded) {
    struct Case {
        const char* what;
        const char* planted; // the module's place below the tree
        unsigned plantedDirectoryMode;
        unsigned plantedMode;
        bool otherOwnerOfFile;
        bool otherOwnerOfDirectory;
        bool besideTheProgram; // else: never looked at
    } cases[] = {
        {"a libexec beside the program's directory", "libexec/corvane/corvane-window.so", 0777,
         0755, false, false, false},
        {"a directory others may write", "build/corvane-window.so", 01777, 0755, false, false,
         true},
        {"a module the group may write", "build/corvane-window.so", 0755, 0775, false, false, true},
        {"a module of another user", "build/corvane-window.so", 0755, 0755, true, false, true},
        {"a directory of another user", "build/corvane-window.so", 0755, 0755, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.otherOwnerOfFile || c.otherOwnerOfDirectory) && geteuid() != 0)
            continue; // only root can give a file to another user
        TempHome home;
        home.Write("CORVANE.INI", "[InitialConnection]\nGopherServer=\n");
        // Anyone may write the tree's top, as anyone may write /tmp.
        const fs::path tree = home.File("tree");
        fs::create_directories(tree / "build");
        ASSERT_EQ(chmod(tree.c_str(), 01777), 0);
        const fs::path program = tree / "build/corvane";
        fs::copy_file(CORVANE_BINARY, program);

        const fs::path planted = tree / c.planted;
        fs::create_directories(planted.parent_path());
        fs::copy_file(CORVANE_PLANTED_MODULE_FILE, planted);
        ASSERT_EQ(chmod(planted.c_str(), c.plantedMode), 0);
        ASSERT_EQ(chmod(planted.parent_path().c_str(), c.plantedDirectoryMode), 0);
        if (c.otherOwnerOfFile) {
            ASSERT_EQ(chown(planted.c_str(), kOtherUser, kOtherUser), 0);
        }
        if (c.otherOwnerOfDirectory) {
            ASSERT_EQ(chown(planted.parent_path().c_str(), kOtherUser, kOtherUser), 0);
        }

        const std::string mark = home.File("planted module ran");
        ScopedEnv markEnv("CORVANE_TEST_PLANTED_MARK", mark.c_str());
        ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
        EXPECT_EQ(
            RunProgram({program.string()},
                       ProgramOptions().Input("/dev/null").Output(home.File("err")).ErrorToOutput(),
                       std::chrono::seconds(20)),
            1);
        EXPECT_FALSE(FileExists(mark));
        const std::string beside = (tree / "build/corvane-window.so").string();
        EXPECT_EQ(home.Read("err"),
                  c.besideTheProgram
                      ? "corvane: the window module " + beside + " is not safe to load\n"
                      : "corvane: the window cannot be started: " + beside +
                            ": No such file or directory\n");
    }
}

} // namespace
} // namespace corvane::test
