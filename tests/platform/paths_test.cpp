/*
 * Checks which directories the program takes for its home, settings, cache and downloads. The
 * tests set the environment variables through ScopedEnv, lay out files in temporary homes and
 * compare the paths that come back. Two of them also change into a directory with a planted
 * CORVANE.INI, to show that neither a missing settings directory nor a relative one leads to the
 * current directory.
 */
#include "platform/paths.h"

#include "config/gopher_setup.h"
#include "support/scoped_env.h"
#include "support/temp_home.h"
#include "viewers/viewer_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

using test::ScopedEnv;

TEST(PathsTest, HomeFromThePasswordDatabaseWithoutHome) {
    ScopedEnv home("HOME", nullptr);
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(HomeDirectory(), entry->pw_dir);
}

// A CORVANE.INI in the current directory never chooses the programs run.
TEST(PathsTest, NoSettingsDirectoryIsNeverTheCurrentDirectory) {
    test::TempHome place;
    place.Write("CORVANE.INI", "[Views]\ntext=touch pwned\n");
    place.Write("file", "");
    // "file" is a regular file, so no directory can exist or be made below it. The result must be
    // empty at each step: an empty directory joined with "CORVANE.INI" would name the planted
    // file.
    ScopedEnv settings("CORVANE_HOME", place.File("file/corvane").c_str());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(place.path().c_str()), 0);
    EXPECT_EQ(WindowsDirectory(), "");
    EXPECT_EQ(SettingsFilePath("CORVANE.INI"), "");
    EXPECT_EQ(ViewerCommand("text"), "");
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(cwd), 0);
}

// XDG base directories count only as absolute paths: "XDG_CONFIG_HOME=."
// must not load the current directory's corvane/CORVANE.INI.
TEST(PathsTest, RelativeXdgDirectoriesAreIgnored) {
    test::TempHome place;
    test::TempHome elsewhere;
    elsewhere.Write("corvane/CORVANE.INI", "[Views]\ntext=touch pwned\n");
    ScopedEnv home("HOME", place.path().c_str());
    ScopedEnv noSettings("CORVANE_HOME", nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    const std::string absolute = place.File("xdg");
    const struct {
        const char* value;
        std::string config, cache;
    } cases[] = {
        {".", place.File(".config/corvane"), place.File(".cache/corvane")},
        {"corvane/..", place.File(".config/corvane"), place.File(".cache/corvane")},
        {absolute.c_str(), absolute + "/corvane", absolute + "/corvane"},
    };
    // With "." both lookups fall back below HOME, to .config/corvane and .cache/corvane.
    // "corvane/.." also falls back, though it leads to an existing directory. The absolute value
    // is used as it is, with /corvane added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        ScopedEnv cache("XDG_CACHE_HOME", c.value);
        EXPECT_EQ(WindowsDirectory(), c.config);
        EXPECT_EQ(DefaultTempDirectory(), c.cache);
        // Just the planted command is ruled out here; which viewer is found otherwise is left
        // open.
        EXPECT_NE(ViewerCommand("text"), "touch pwned");
    }
    ASSERT_EQ(chdir(cwd), 0);
}

TEST(PathsTest, DownloadDirectory) {
    test::TempHome place;
    ScopedEnv home("HOME", place.path().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv download("XDG_DOWNLOAD_DIR", nullptr);
    EXPECT_EQ(DownloadDirectory(), place.path()); // nothing else there
    ASSERT_EQ(mkdir(place.File("Downloads").c_str(), 0700), 0);
    EXPECT_EQ(DownloadDirectory(), place.File("Downloads"));
    ASSERT_EQ(mkdir(place.File(".config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(place.File("Fetched").c_str(), 0700), 0);
    // Downloads still exists at this point, so the result shows that the entry in user-dirs.dirs
    // goes before it, and that $HOME in the entry is expanded.
    place.Write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                          "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    EXPECT_EQ(DownloadDirectory(), place.File("Fetched"));
}

} // namespace
} // namespace corvane
