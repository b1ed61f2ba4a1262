// The Debian package as people get it: built by dpkg-buildpackage from the
// debian/ directory (twice, by the Package.BuildsTwice fixture), the same to
// the byte each time, installed with dpkg into an empty root, run from there
// and removed again.
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

// A status of -1 means no exit code was had: popen failed, or the shell did not exit normally.
// Comparing with 0 therefore covers those cases as well as a command that ran and failed.
struct Outcome {
    int status = -1;
    std::string output; // stdout, with stderr unless the command sends it elsewhere
};

// The redirection is added to the end of the whole line, so in a pipeline it covers just the last
// command. A command that already sends stdout to /dev/null, as in OnPath, has its stderr follow
// it there.
Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer;
    size_t n;
    // The pipe is drained to its end before pclose; a command still writing to a pipe closed early
    // would be stopped by SIGPIPE and report a false failure.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        outcome.output.append(buffer.data(), n);
    // pclose waits for the shell and gives a wait status, not an exit code, hence the macros: on
    // Linux an exit code of 1 arrives as 256.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

bool OnPath(const std::string& program) {
    return Shell("command -v " + program + " >/dev/null").status == 0;
}

// dpkg ends its answer with a newline, which would otherwise land in the middle of the package's
// file name: "amd64\n" becomes "amd64".
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Everything under `root` but dpkg's own database.
std::vector<std::string> EntriesOutsideAdminDir(const fs::path& root) {
    std::vector<std::string> found;
    // The loop is written out because disable_recursion_pending must be called on the iterator
    // itself, which a range-based loop does not give access to.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        // These two are made by the test as parents of the database, so they are no leftovers.
        // They are still descended into: a stray var/lib/corvane would be reported.
        if (relative == "var" || relative == "var/lib")
            continue;
        if (relative == "var/lib/dpkg") {
            // Takes effect on the next ++it, which then steps over the directory instead of
            // entering it.
            it.disable_recursion_pending();
            continue;
        }
        found.push_back(relative);
    }
    return found;
}

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns from it and keeps the test body from running, so the tests can
        // count on root and on the three tools.
        if (geteuid() != 0)
            GTEST_SKIP() << "installing into a root directory with dpkg needs root";
        for (const char* tool : {"dpkg", "dpkg-deb", "dpkg-shlibdeps"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed (it comes with dpkg or dpkg-dev)";
    }

    // The package one of the two builds left; empty when there is none.
    static std::string Built(const char* which) {
        const std::string version = Trimmed(
            Shell(std::string("dpkg-parsechangelog -S Version -l ") + CORVANE_DEBIAN_CHANGELOG)
                .output);
        const std::string arch = Trimmed(Shell("dpkg --print-architecture").output);
        const fs::path deb =
            fs::path(CORVANE_PACKAGE_OUT) / which / ("corvane_" + version + "_" + arch + ".deb");
        EXPECT_TRUE(fs::exists(deb)) << deb;
        return fs::exists(deb) ? deb.string() : std::string();
    }

    // dpkg acting on the empty root; its log goes nowhere, so the host's stays untouched.
    Outcome Dpkg(const std::string& arguments) {
        return Shell("dpkg --root=" + root.string() + " --admindir=" + admin.string() +
                     " --log=/dev/null " + arguments);
    }

    TempHome home; // CORVANE_HOME for the installed program, and the work space
    // Members are initialised in the order they are declared, and each path here is built from the
    // one above it, so the order must stay.
    fs::path work = home.path();
    fs::path root = work / "root";
    fs::path admin = root / "var/lib/dpkg";
};

TEST_F(PackageTest, TwoBuildsAreTheSameToTheByte) {
    const std::string first = Built("first");
    const std::string second = Built("second");
    ASSERT_FALSE(first.empty() || second.empty());
    const Outcome compared = Shell("cmp " + first + " " + second);
    EXPECT_EQ(compared.status, 0) << compared.output;
}

TEST_F(PackageTest, InstallsRunsAndRemovesCleanly) {
    const std::string deb = Built("first");
    ASSERT_FALSE(deb.empty());

    const Outcome fields =
        Shell("dpkg-deb -f " + deb + " Package Version Multi-Arch Depends Recommends Suggests");
    EXPECT_EQ(fields.status, 0);
    EXPECT_NE(fields.output.find("Package: corvane\n"), std::string::npos) << fields.output;
    // The upstream version with a Debian revision.
    EXPECT_NE(fields.output.find("Version: " CORVANE_VERSION "-"), std::string::npos)
        << fields.output;
    EXPECT_NE(fields.output.find("Multi-Arch: foreign\n"), std::string::npos) << fields.output;
    // Computed from the binary: Qt and the C library at least.
    EXPECT_NE(fields.output.find("libqt6widgets6"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("libc6"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("Recommends: xdg-utils, x-terminal-emulator, inetutils-telnet | "
                                 "telnet-client, qt6-image-formats-plugins, qt6-translations-l10n\n"
                                 "Suggests: c3270\n"),
              std::string::npos)
        << fields.output;

    fs::create_directories(admin / "info");
    fs::create_directories(admin / "updates");
    std::ofstream(admin / "status").flush();
    std::ofstream(admin / "available").flush();
    // Its dependencies are the host's libraries, which the empty root lacks.
    const Outcome installed = Dpkg("--force-depends -i " + deb);
    ASSERT_EQ(installed.status, 0) << installed.output;

    for (const char* path :
         {"usr/bin/corvane", "usr/share/applications/org.corvane.Corvane.desktop",
          "usr/share/metainfo/org.corvane.Corvane.metainfo.xml",
          "usr/share/icons/hicolor/16x16/apps/corvane.png",
          "usr/share/icons/hicolor/32x32/apps/corvane.png",
          "usr/share/icons/hicolor/48x48/apps/corvane.png",
          "usr/share/icons/hicolor/128x128/apps/corvane.png", "usr/share/man/man1/corvane.1.gz",
          "usr/share/doc/corvane/copyright", "usr/share/doc/corvane/changelog.gz",
          "usr/share/doc/corvane/changelog.Debian.gz", "usr/share/corvane/CORVANE.INI",
          "usr/share/corvane/translations/corvane_de.qm"})
        EXPECT_TRUE(fs::is_regular_file(root / path)) << path;
    // The help book is compiled in, and not installed a second time.
    EXPECT_FALSE(fs::exists(root / "usr/share/doc/corvane/help"));
    // Stripped as Debian strips: no compiler notes left.
    for (const char* binary : {"usr/bin/corvane", "usr/libexec/corvane/corvane-window.so"})
        EXPECT_EQ(
            Shell("objdump -h " + (root / binary).string() + " | grep -c '[.]comment'").output,
            "0\n")
            << binary;
    // The changelog and the release notes name this version.
    EXPECT_EQ(
        Shell("zcat " + (root / "usr/share/doc/corvane/changelog.gz").string() + " | head -n 1")
            .output.rfind("corvane (" CORVANE_VERSION ") ", 0),
        0u);
    EXPECT_NE(ReadFile(root / "usr/share/metainfo/org.corvane.Corvane.metainfo.xml")
                  .find("<release version=\"" CORVANE_VERSION "\""),
              std::string::npos);

    // The installed program, linked against the host's Qt, runs from the root.
    const std::string corvane = (root / "usr/bin/corvane").string();
    const Outcome version = Shell(corvane + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find(CORVANE_VERSION), std::string::npos) << version.output;
    const Outcome help = Shell(corvane + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, Shell(std::string(CORVANE_BINARY) + " --help").output);
    ScriptedServer server(Reply("1Sub\t/sub\tsomewhere\t70\r\n0Doc\t/doc\tsomewhere\t70\r\n.\r\n"));
    const Outcome listed =
        Shell(corvane + " --list gopher://127.0.0.1:" + std::to_string(server.port()) + "/1/");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_EQ(listed.output, "1\tSub\t/sub\tsomewhere\t70\t\n0\tDoc\t/doc\tsomewhere\t70\t\n");

    const Outcome removed = Dpkg("-r corvane");
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_EQ(EntriesOutsideAdminDir(root), std::vector<std::string>{});
}

TEST_F(PackageTest, LintianFindsNoErrorsOrWarnings) {
    if (!OnPath("lintian"))
        GTEST_SKIP() << "lintian is not installed";
    const std::string deb = Built("first");
    ASSERT_FALSE(deb.empty());
    const Outcome lint = Shell("lintian --pedantic --fail-on error,warning,pedantic " + deb);
    EXPECT_EQ(lint.status, 0) << lint.output;
}

} // namespace
} // namespace corvane::test
