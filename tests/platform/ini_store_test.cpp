/*
 * Checks the settings file reader and writer against real files in a temporary directory. Most
 * tests write a whole file, call the profile functions and compare either the value read or the
 * exact bytes left, so comments, line ends and the order of lines count as part of the result.
 * Later tests cover files changed behind the reader's back, links, pipes and files without read
 * permission. The rule they share is that a write must keep what it was not asked to change, and
 * must refuse when the present contents cannot be read.
 */
#include "platform/ini_store.h"

#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;
namespace corvane {
namespace {

class IniStore : public ::testing::Test {
protected:
    // Must stay ahead of ini, which is built from it: members are initialised in the order of
    // declaration. The file itself does not exist until a test writes it.
    test::TempHome home;
    std::string ini = home.File("CORVANE.INI");
};

TEST_F(IniStore, ReadsStringsWithoutRegardToCase) {
    home.Write("CORVANE.INI", "; comment\r\n"
                              "[Views]\r\n"
                              "application/gopher+-menu = internal-directory \r\n"
                              "Text=view %f\r\n"
                              "text=second\r\n"
                              "[ files ]\r\n"
                              "TmpDir=/tmp/x\r\n");
    // Blanks around section names, keys and values do not count, so "[ files ]" is found as
    // "files". A comment line cannot be asked for as a key.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Views", "application/gopher+-menu", "internal-directory"},
        {"VIEWS", "APPLICATION/GOPHER+-MENU", "internal-directory"},
        {"views", "text", "view %f"}, // the first of two equal keys
        {"files", "tmpdir", "/tmp/x"},
        {"Views", "missing", "dflt"},
        {"Nosuch", "text", "dflt"},
        {"Views", "; comment", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetProfileString(ini, c.section, c.key, "dflt"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(GetProfileString(home.File("absent.ini"), "Views", "text", "dflt"), "dflt");
}

TEST_F(IniStore, CutsValuesToTheBuffer) {
    home.Write("CORVANE.INI", "[a]\nk=" + std::string(300, 'x') + "\n");
    // The default limit counts a terminator, so 254 characters are left; likewise a limit of 10
    // leaves 9. The fallback text is cut in the same way.
    EXPECT_EQ(GetProfileString(ini, "a", "k", "").size(), 254u);
    EXPECT_EQ(GetProfileString(ini, "a", "k", "", 10), std::string(9, 'x'));
    EXPECT_EQ(GetProfileString(ini, "a", "missing", std::string(300, 'd')).size(), 254u);
}

TEST_F(IniStore, ReadsIntegersLikeDecimalText) {
    home.Write("CORVANE.INI", "[n]\na=70a\nb= -5\nc=abc\nd=\n");
    EXPECT_EQ(GetProfileInt(ini, "n", "a", 1), 70);
    EXPECT_EQ(GetProfileInt(ini, "n", "b", 1), -5);
    // A key that is there but holds no number gives 0. The caller's default of 1 is for a missing
    // key, as with "e" below.
    EXPECT_EQ(GetProfileInt(ini, "n", "c", 1), 0);
    EXPECT_EQ(GetProfileInt(ini, "n", "d", 1), 0);
    EXPECT_EQ(GetProfileInt(ini, "n", "e", 600), 600);
}

TEST_F(IniStore, WritesKeepOtherLinesAndComments) {
    home.Write("CORVANE.INI", "; keep me\r\n[Menus]\r\nMenuRetain=600\r\n; inner\r\n"
                              "[Network]\r\nUseDNS=no\r\n");
    // The names match without regard to case, and the line keeps the spelling it has in the file.
    EXPECT_TRUE(WriteProfileString(ini, "menus", "menuretain", std::string("30")));
    // A new key goes after the last key of its section, ahead of the trailing comment; a new
    // section goes at the end of the file. Both take the file's CRLF line ends.
    EXPECT_TRUE(WriteProfileString(ini, "Menus", "InitialBookMarks", std::string("a.gbm")));
    EXPECT_TRUE(WriteProfileString(ini, "Position", "Left", std::string("-1")));
    EXPECT_EQ(home.Read("CORVANE.INI"), "; keep me\r\n[Menus]\r\nMenuRetain=30\r\n"
                                        "InitialBookMarks=a.gbm\r\n; inner\r\n"
                                        "[Network]\r\nUseDNS=no\r\n"
                                        "[Position]\r\nLeft=-1\r\n");
}

TEST_F(IniStore, DeletesKeysAndSections) {
    home.Write("CORVANE.INI",
               "[FastServers]\na=\nb=\n[SlowServers]\nc=\n[Servers]\nDefault=Fast\n");
    // No key means the whole section, header included. A key without a value removes that key and
    // leaves the header, even when the section is then empty.
    EXPECT_TRUE(WriteProfileString(ini, "FastServers", std::nullopt, std::nullopt));
    EXPECT_TRUE(WriteProfileString(ini, "SlowServers", std::string("c"), std::nullopt));
    // Deleting from a section that is not there counts as success, since nothing is left to
    // remove.
    EXPECT_TRUE(WriteProfileString(ini, "Nosuch", std::string("c"), std::nullopt));
    EXPECT_EQ(home.Read("CORVANE.INI"), "[SlowServers]\n[Servers]\nDefault=Fast\n");
}

// A key written twice by hand is gone once deleted, not read from its
// second line; a rewrite changes the line that is read.
TEST_F(IniStore, ADeletedKeyIsGoneEvenWhenWrittenTwice) {
    home.Write("CORVANE.INI", "[Views]\nText=a\n; note\nOther=x\nTEXT = b\n[Next]\nText=c\n");
    // This changes the first line, Text=a, and the later TEXT = b stays. The deletion below must
    // then take both, or "b" would come to light.
    EXPECT_TRUE(WriteProfileString(ini, "Views", std::string("text"), std::string("new")));
    EXPECT_EQ(GetProfileString(ini, "Views", "Text", "none"), "new");
    EXPECT_TRUE(WriteProfileString(ini, "Views", std::string("text"), std::nullopt));
    EXPECT_EQ(GetProfileString(ini, "Views", "Text", "none"), "none");
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Views]\n; note\nOther=x\n[Next]\nText=c\n");
}

TEST_F(IniStore, CreatesTheFileOnFirstWrite) {
    EXPECT_TRUE(WriteProfileString(ini, "Position", "Top", std::string("5")));
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Position]\nTop=5\n");
    // A new file may be read and written by its owner alone.
    EXPECT_EQ(std::filesystem::status(ini).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(IniStore, ListsKeysWithinTheByteBudget) {
    home.Write("CORVANE.INI", "[Views]\ntext=a\n; no\nimage/gif=b\nnot a key line\naudio=c\n");
    // Keys come in file order with their own spelling; the comment and the line without an equals
    // sign are left out.
    EXPECT_EQ(GetProfileKeys(ini, "views"),
              (std::vector<std::string>{"text", "image/gif", "audio"}));
    // "text" and its terminator take 5 bytes, the list's own terminator 1.
    EXPECT_EQ(GetProfileKeys(ini, "Views", 6), (std::vector<std::string>{"text"}));
    // One byte short of the 6 that "text" needs, so the key is dropped whole rather than cut.
    EXPECT_EQ(GetProfileKeys(ini, "Views", 5), (std::vector<std::string>{}));
    EXPECT_TRUE(GetProfileKeys(ini, "Missing").empty());
}

TEST_F(IniStore, SurvivesBinaryJunk) {
    // The s suffix makes a std::string of the full literal; as a plain C string it would end at
    // the zero byte.
    std::string junk = "[a]\nk=v\0w\n"s;
    // One line of 1 MiB, to show that neither line length nor bytes outside ASCII upset the
    // parser.
    junk += std::string(1 << 20, '\xff');
    // "[b" lacks its bracket and opens no section, so x cannot be found under b.
    junk += "\n[b\nx=y\n=z\n";
    home.Write("CORVANE.INI", junk);
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), std::string("v\0w", 3));
    EXPECT_EQ(GetProfileString(ini, "b", "x", "none"), "none");
    EXPECT_TRUE(WriteProfileString(ini, "a", "k", std::string("1")));
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "1");
}

// Makes the file look written an hour ago, plus `seconds`.
void Age(const std::string& path, int seconds) {
    // The first entry is the access time, the second the modification time. Setting them by hand
    // lets a test choose the stamp instead of relying on the clock.
    timespec times[2] = {{time(nullptr) - 3600 + seconds, 0}, {time(nullptr) - 3600 + seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST_F(IniStore, SeesEveryChangeToAFileReadBefore) {
    home.Write("CORVANE.INI", "[a]\nk=old\n");
    Age(ini, 0);
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "old");
    // Asked again with the file untouched: the answer must be the same, wherever it comes from.
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "old");
    // Rewritten in place by another program: same size, other time stamp.
    home.Write("CORVANE.INI", "[a]\nk=new\n");
    // "old" and "new" are equally long, so the size gives no hint and the stamp has to.
    Age(ini, 10);
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "new");
    // Same time stamp, other size.
    home.Write("CORVANE.INI", "[a]\nk=newer\n");
    Age(ini, 10);
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "newer");
    // Our own writes, however quick.
    EXPECT_TRUE(WriteProfileString(ini, "a", "k", std::string("one")));
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "one");
    // "one" and "two" have the same length and may be written within one tick of the clock, so
    // size and stamp together might not show this change.
    EXPECT_TRUE(WriteProfileString(ini, "a", "k", std::string("two")));
    EXPECT_EQ(GetProfileString(ini, "a", "k", ""), "two");
    // A value read earlier must not outlive its file.
    std::filesystem::remove(ini);
    EXPECT_EQ(GetProfileString(ini, "a", "k", "gone"), "gone");
}

TEST_F(IniStore, FailedWriteLeavesNoTemporaryFile) {
    std::string missingDir = home.File("nodir/CORVANE.INI");
    EXPECT_FALSE(WriteProfileString(missingDir, "a", "k", std::string("v")));
    EXPECT_FALSE(std::filesystem::exists(home.File("nodir")));
    // Counts what is left in the directory; even one entry would be a leftover of the failed
    // write.
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(home.path()))
        ++files;
    EXPECT_EQ(files, 0u);
}

TEST_F(IniStore, ByteOrderMarkIsSkippedAndKept) {
    // Taken as text, the mark would stand before the bracket and hide the header, and with it the
    // whole section.
    home.Write("CORVANE.INI", "\xEF\xBB\xBF[InitialConnection]\r\nGopherServer=bom.example\r\n");
    EXPECT_EQ(GetProfileString(ini, "InitialConnection", "GopherServer", ""), "bom.example");
    EXPECT_EQ(GetProfileKeys(ini, "InitialConnection"), (std::vector<std::string>{"GopherServer"}));
    EXPECT_TRUE(WriteProfileString(ini, "InitialConnection", "GopherPort", std::string("7070")));
    EXPECT_EQ(home.Read("CORVANE.INI"), "\xEF\xBB\xBF[InitialConnection]\r\n"
                                        "GopherServer=bom.example\r\nGopherPort=7070\r\n");
    // A mark anywhere else is no mark.
    home.Write("CORVANE.INI", "[a]\n\xEF\xBB\xBF[b]\nk=v\n");
    // Here the mark makes the line something other than a header, so there is no section b.
    EXPECT_EQ(GetProfileString(ini, "b", "k", "none"), "none");
}

TEST_F(IniStore, WritesThroughASymbolicLink) {
    std::filesystem::create_directory(home.File("dotfiles"));
    home.Write("dotfiles/corvane.ini", "[a]\nk=v\n");
    std::filesystem::create_symlink(home.File("dotfiles/corvane.ini"), ini);
    EXPECT_TRUE(WriteProfileString(ini, "a", "k", std::string("w")));
    // Putting a new file at the link's own path would turn the link into a plain file and leave
    // the target with the old value.
    EXPECT_TRUE(std::filesystem::is_symlink(ini));
    EXPECT_EQ(home.Read("dotfiles/corvane.ini"), "[a]\nk=w\n");
}

TEST_F(IniStore, ReplacesAWholeSectionInOneWrite) {
    home.Write("CORVANE.INI",
               "[Servers]\nDefault=Fast\n[FastServers]\nold=\n; note\n[Menus]\nx=1\n");
    // The old section goes with its keys and its note, and the new one is added at the end under
    // the caller's spelling. B.EXAMPLE repeats b.example but for case, so the first is kept.
    EXPECT_TRUE(WriteProfileSection(ini, "fastservers",
                                    {{"b.example", ""}, {"a.example", ""}, {"B.EXAMPLE", ""}}));
    EXPECT_EQ(home.Read("CORVANE.INI"),
              "[Servers]\nDefault=Fast\n[Menus]\nx=1\n[fastservers]\nb.example=\na.example=\n");
    EXPECT_TRUE(WriteProfileSection(ini, "SlowServers", {{"s.example", ""}}));
    // An empty list removes the section, header and all.
    EXPECT_TRUE(WriteProfileSection(ini, "FastServers", {}));
    EXPECT_EQ(home.Read("CORVANE.INI"),
              "[Servers]\nDefault=Fast\n[Menus]\nx=1\n[SlowServers]\ns.example=\n");
}

// Runs `body` in a child process, as the user nobody when we are root (root
// reads every file); gives the child's exit status.
int InChildAsNobody(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first: once the user is nobody, the process may no longer change
        // its group. 100 and 101 lie outside the numbers the body returns, so a failed set-up is
        // told from a failed check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // Leaves at once, without running the exit handlers and flushing the buffers copied from
        // the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(IniStore, FileThatCannotBeReadIsNeverWrittenOver) {
    const std::string settings = "[InitialConnection]\nGopherServer=mine.example\n";
    home.Write("CORVANE.INI", settings);
    ASSERT_EQ(chmod(ini.c_str(), 0200), 0); // there, but not readable
    if (geteuid() == 0) {
        // With the directory and the file owned by nobody, the child could put a new file in
        // place. A refused write then comes from the unreadable contents, not from missing rights.
        ASSERT_EQ(chown(home.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(ini.c_str(), 65534, 65534), 0);
    }
    const std::string path = ini;
    // A failed expectation in the child would not reach the parent's test result, so each check
    // has its own number to return.
    const int result = InChildAsNobody([&path] {
        test::ScriptedDesktop desktop;
        if (GetProfileString(path, "InitialConnection", "GopherServer", "default") != "default")
            return 1;
        if (WriteProfileString(path, "Position", "Left", std::string("1")))
            return 2;
        if (WriteProfileSection(path, "FastServers", {{"h", ""}}))
            return 3;
        // Three calls met the unreadable file, and one box is all the user may see.
        if (desktop.boxes.size() != 1)
            return 4; // told once
        const test::RecordedBox& box = desktop.boxes[0];
        if (box.text.rfind("Could not read file: " + path + "\n", 0) != 0 ||
            box.caption != kSorryCaption || box.icon != BoxIcon::Warning)
            return 5;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(home.Read("CORVANE.INI"), settings);
}

TEST_F(IniStore, PipeInPlaceOfTheFileIsNeitherReadNorReplaced) {
    // Opening a pipe to read waits for a writer by default, and none will come, so a careless read
    // would hang the test here.
    ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
    test::ScriptedDesktop desktop;
    EXPECT_EQ(GetProfileString(ini, "a", "k", "default"), "default");
    EXPECT_FALSE(WriteProfileString(ini, "a", "k", std::string("v")));
    EXPECT_TRUE(std::filesystem::is_fifo(ini));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    // 21 is the length of "Could not read file: " with its last blank; the comparison ends with
    // the path and leaves out the rest of the message.
    EXPECT_EQ(desktop.boxes[0].text.substr(0, 21 + ini.size()), "Could not read file: " + ini);
}

} // namespace
} // namespace corvane
