#include "viewers/document_safety.h"

#include "support/scoped_env.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

// The program is recognised with or without its directory, and a name that merely begins like an
// opener, "xdg-open-like", does not count. An empty command is not generic either.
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
        std::string kind; // what the reason names, "" for a document that is not saved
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
        const OpenerCheck check = CheckForGenericOpener(home.File("doc.bin"), "/pub/" + c.name);
        if (c.kind.empty()) {
            EXPECT_NE(check.verdict, OpenerCheck::Verdict::Save) << c.name << ": " << check.reason;
        } else {
            EXPECT_EQ(check.verdict, OpenerCheck::Verdict::Save) << c.name;
            EXPECT_EQ(check.reason.rfind("the document is " + c.kind, 0), 0u)
                << c.name << ": " << check.reason;
        }
    }
}

// A stand-in xdg-mime in bin/ of `home`, answering "query filetype" and
// "query default" with these shell commands.
void FakeXdgMime(test::TempHome& home, const std::string& filetype, const std::string& handler) {
    mkdir(home.File("bin").c_str(), 0700);
    home.Write("bin/xdg-mime", "#!/bin/sh\ncase \"$2\" in\nfiletype) " + filetype +
                                   " ;;\ndefault) " + handler + " ;;\nesac\n");
    ASSERT_EQ(chmod(home.File("bin/xdg-mime").c_str(), 0700), 0);
}

// Only an answer that came in time lets a document through: a query that
// fails, cannot start or is slow means "save", and no application for the
// type means none is asked to open it.
TEST(DocumentSafetyTest, TheMimeDatabaseMustAnswerInTime) {
    struct Case {
        const char* what;
        std::string filetype; // shell commands; "" leaves xdg-mime out
        std::string handler;
        OpenerCheck::Verdict verdict;
        std::string reasonOrType;
    };
    const std::string untold = "the desktop could not tell the document's type";
    const Case cases[] = {
        {"a handler", "echo 'application/pdf; charset=binary'", "echo evince.desktop",
         OpenerCheck::Verdict::Open, "application/pdf"},
        {"no handler", "echo application/pdf", "true", OpenerCheck::Verdict::NoApplication,
         "application/pdf"},
        {"a failing handler query", "echo application/pdf", "exit 2",
         OpenerCheck::Verdict::NoApplication, "application/pdf"},
        {"a slow type query", "sleep 4; echo application/x-desktop", "echo evince.desktop",
         OpenerCheck::Verdict::Save, untold},
        {"a failing type query", "exit 1", "echo evince.desktop", OpenerCheck::Verdict::Save,
         untold},
        {"an answer that is no type", "echo 'no idea'", "echo evince.desktop",
         OpenerCheck::Verdict::Save, untold},
        {"no xdg-mime at all", "", "", OpenerCheck::Verdict::Save, untold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        home.Write("notes", "plain words\n");
        std::string path = "/nowhere";
        if (!c.filetype.empty()) {
            FakeXdgMime(home, c.filetype, c.handler);
            path = home.File("bin") + ":/usr/bin:/bin";
        }
        const test::ScopedEnv env("PATH", path.c_str());
        const OpenerCheck check = CheckForGenericOpener(home.File("notes"), "notes");
        EXPECT_EQ(check.verdict, c.verdict);
        if (c.verdict == OpenerCheck::Verdict::Save)
            EXPECT_EQ(check.reason, c.reasonOrType);
        else
            EXPECT_EQ(check.type, c.reasonOrType);
    }
}

// The MIME database is asked by a program that gets none of the client's
// descriptors: here a stand-in whose answer says whether it has one.
TEST(DocumentSafetyTest, MimeQueryGetsNoClientDescriptors) {
    test::TempHome home;
    const int held = open(home.File("held").c_str(), O_WRONLY | O_CREAT, 0600); // no O_CLOEXEC
    ASSERT_GE(held, 0);
    FakeXdgMime(home,
                "if [ -e /proc/$$/fd/" + std::to_string(held) +
                    " ]; then echo application/x-executable; else echo application/x-msi; fi",
                "true");
    home.Write("notes", "plain words\n");
    const test::ScopedEnv path("PATH", (home.File("bin") + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(CheckForGenericOpener(home.File("notes"), "notes").reason,
              "the document is an installer (application/x-msi)");
    close(held);
}

} // namespace
} // namespace corvane
