#include "viewers/document_safety.h"

#include "support/scoped_env.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

TEST(DocumentSafetyTest, GenericOpeners) {
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"xdg-open", "/tmp/a"}, true},       {{"/usr/bin/xdg-open", "/tmp/a"}, true},
        {{"gio", "open", "/tmp/a"}, true},    {{"kde-open5", "/tmp/a"}, true},
        {{"mimeopen", "-n", "/tmp/a"}, true}, {{"evince", "/tmp/a"}, false},
        {{"xdg-open-like"}, false},           {{}, false},
    };
    for (const auto& [arguments, generic] : cases) {
        ViewerCommandLine command;
        command.arguments = arguments;
        EXPECT_EQ(IsGenericOpener(command), generic) << (arguments.empty() ? "" : arguments[0]);
    }
}

// What the bytes are decides, then the MIME database, then the server's
// name in any case.
TEST(DocumentSafetyTest, ProgramsScriptsInstallersAndDesktopEntries) {
    test::TempHome home;
    struct Case {
        std::string bytes;
        std::string name;
        std::string kind; // the start of ProgramKind, "" for none
    };
    const Case cases[] = {
        {std::string("MZ\x90\0\x03\0\0\0", 8), "cat.png", "a program"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0",
                     8),
         "notes.txt", "a program"},
        {"#!/bin/sh\nrm -rf ~\n", "readme", "a script"},
        {std::string("PK\x03\x04\x14\0\0\0\0\0META-INF/MANIFEST.MF", 30), "cat.png", "a program"},
        {"[Desktop Entry]\nType=Application\nExec=sh\n", "x.txt", "a desktop entry"},
        {"plain words\n", "setup.Exe", "a program"},
        {"plain words\n", "tool.MSI", "an installer"},
        {"plain words\n", "run.jar", "a program"},
        {"plain words\n", "x.bat", "a script"},
        {"plain words\n", "a.desktop", "a desktop entry"},
        {"plain words\n", "notes.txt", ""},
        {"\x89PNG\r\n\x1a\n", "cat.png", ""},
        // A compound file is an installer by its "Install" in UTF-16, not
        // by any "I" (a word processor's document is one too).
        {std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0I\0n\0s\0t\0a\0l\0l\0", 24), "setup",
         "an installer"},
        {std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0Index\0", 16), "report", ""},
    };
    for (const Case& c : cases) {
        home.Write("doc.bin", c.bytes);
        const std::string kind = ProgramKind(home.File("doc.bin"), "/pub/" + c.name);
        if (c.kind.empty())
            EXPECT_EQ(kind, "") << c.name;
        else
            EXPECT_EQ(kind.rfind(c.kind, 0), 0u) << c.name << ": " << kind;
    }
}

// The MIME database is asked by a program that gets none of the client's
// descriptors: here a stand-in whose answer says whether it has one.
TEST(DocumentSafetyTest, MimeQueryGetsNoClientDescriptors) {
    test::TempHome home;
    const int held = open(home.File("held").c_str(), O_WRONLY | O_CREAT, 0600); // no O_CLOEXEC
    ASSERT_GE(held, 0);
    ASSERT_EQ(mkdir(home.File("bin").c_str(), 0700), 0);
    home.Write("bin/xdg-mime", "#!/bin/sh\nif [ -e /proc/$$/fd/" + std::to_string(held) +
                                   " ]; then echo application/x-executable; "
                                   "else echo application/x-msi; fi\n");
    ASSERT_EQ(chmod(home.File("bin/xdg-mime").c_str(), 0700), 0);
    home.Write("notes", "plain words\n");
    const test::ScopedEnv path("PATH", (home.File("bin") + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(ProgramKind(home.File("notes"), "notes"), "an installer (application/x-msi)");
    close(held);
}

} // namespace
} // namespace corvane
