#include "platform/file_replace.h"

#include "support/file_size_limit.h"
#include "support/temp_home.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
protected:
    unsigned ModeOf(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(stat(home.File(name).c_str(), &st), 0) << name;
        // The mask drops the file type bits and keeps the permissions with setuid, setgid and
        // sticky. The call is stat, so a link gives the mode of its target.
        return st.st_mode & 07777;
    }
    // Every entry of the directory: no temporary file may stay behind.
    std::vector<std::string> Entries(const std::string& dir = "") const {
        return test::DirectoryEntries(home.File(dir));
    }

    test::TempHome home;
};

TEST_F(FileReplaceTest, KeepsTheModeOfAnExistingFileAndGivesANewOneItsOwn) {
    home.Write("old.gbm", "old");
    // 0640 differs from the 0600 a new file gets, so a replacement that forgot to copy the mode
    // would be seen. chmod also sidesteps the umask.
    ASSERT_EQ(chmod(home.File("old.gbm").c_str(), 0640), 0);
    EXPECT_TRUE(ReplaceFile(home.File("old.gbm"), "new"));
    EXPECT_EQ(home.Read("old.gbm"), "new");
    EXPECT_EQ(ModeOf("old.gbm"), 0640u);

    EXPECT_TRUE(ReplaceFile(home.File("fresh.gbm"), "x"));
    EXPECT_EQ(ModeOf("fresh.gbm"), 0600u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fresh.gbm", "old.gbm"}));
}

TEST_F(FileReplaceTest, ReplacesThroughSymbolicLinks) {
    fs::create_directory(home.File("real"));
    home.Write("real/CORVANE.INI", "old");
    ASSERT_EQ(chmod(home.File("real/CORVANE.INI").c_str(), 0644), 0);
    // A chain of two links, the first one relative.
    fs::create_symlink("real/CORVANE.INI", home.File("middle"));
    fs::create_symlink(home.File("middle"), home.File("CORVANE.INI"));
    // Both links are followed to the real file; replacing at the first name would turn the link
    // into a plain file.
    EXPECT_EQ(ReplacementTarget(home.File("CORVANE.INI")), home.File("real/CORVANE.INI"));
    EXPECT_TRUE(ReplaceFile(home.File("CORVANE.INI"), "new"));
    EXPECT_TRUE(fs::is_symlink(home.File("CORVANE.INI")));
    EXPECT_TRUE(fs::is_symlink(home.File("middle")));
    EXPECT_EQ(home.Read("real/CORVANE.INI"), "new");
    EXPECT_EQ(ModeOf("real/CORVANE.INI"), 0644u);
    EXPECT_EQ(Entries("real"), (std::vector<std::string>{"CORVANE.INI"}));

    // A link to a file not yet made makes it there.
    fs::create_symlink("real/RESOLV.CF", home.File("RESOLV.CF"));
    // The target does not exist yet, so the link dangles and a plain existence check on it would
    // say no.
    EXPECT_TRUE(ReplaceFile(home.File("RESOLV.CF"), "nameserver 192.0.2.1\r\n"));
    EXPECT_TRUE(fs::is_symlink(home.File("RESOLV.CF")));
    EXPECT_EQ(home.Read("real/RESOLV.CF"), "nameserver 192.0.2.1\r\n");
}

// A link another user could have made or swapped (in a directory others
// may write, or owned by someone else) is replaced itself: what it points
// at stays as it was.
TEST_F(FileReplaceTest, LinksOthersCouldPlantAreReplacedNotFollowed) {
    constexpr uid_t kOtherUser = 65534;
    struct Case {
        const char* what;
        unsigned directoryMode;
        bool otherOwner;
    } cases[] = {{"a sticky directory all may write", 01777, false},
                 {"a directory others may write", 0777, false},
                 {"a directory the group may write", 0770, false},
                 {"a link of another user", 0755, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && geteuid() != 0) {
            // Only root can give a link to another user.
            continue;
        }
        home.Write("victim", "precious");
        ASSERT_EQ(chmod(home.File("victim").c_str(), 0644), 0);
        fs::create_directory(home.File("shared"));
        ASSERT_EQ(chmod(home.File("shared").c_str(), c.directoryMode), 0);
        const std::string link = home.File("shared/out.txt");
        fs::create_symlink(home.File("victim"), link);
        if (c.otherOwner) {
            ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
        }

        EXPECT_EQ(ReplacementTarget(link), link);
        EXPECT_TRUE(ReplaceFile(link, "from the server"));
        EXPECT_EQ(home.Read("victim"), "precious");
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(test::ReadFile(link), "from the server");
        // A new file's mode, not the one of what the link pointed at.
        EXPECT_EQ(ModeOf("shared/out.txt"), 0600u);
        EXPECT_EQ(Entries("shared"), std::vector<std::string>{"out.txt"});
        fs::remove_all(home.File("shared"));
    }

    // The user's own link in the user's own directory is still followed.
    fs::create_symlink(home.File("victim"), home.File("mine"));
    EXPECT_EQ(ReplacementTarget(home.File("mine")), home.File("victim"));
}

TEST_F(FileReplaceTest, EveryFailureLeavesTheOldFileAndNoTemporary) {
    home.Write("keep", "old contents");
    {
        FileReplacement replacement(home.File("keep"));
        ASSERT_TRUE(replacement.Create());
        // Set after Create so that the limit strikes the write: 22 bytes against 4. Declared last,
        // it is also lifted first when the block ends.
        const test::FileSizeLimit limit(4);
        EXPECT_EQ(replacement.Commit("longer than four bytes"),
                  FileReplacement::Result::WriteFailed);
    }
    EXPECT_EQ(home.Read("keep"), "old contents");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"keep"}));

    {
        FileReplacement replacement(home.File("keep"));
        // From here on the directory holds a second entry, the new file, which the loop below
        // finds by its not being "keep".
        ASSERT_TRUE(replacement.Create());
        // The new file vanishes before it is put in place.
        for (const std::string& name : Entries())
            if (name != "keep")
                fs::remove(home.File(name));
        EXPECT_EQ(replacement.Commit("new"), FileReplacement::Result::RenameFailed);
    }
    EXPECT_EQ(home.Read("keep"), "old contents");

    FileReplacement nowhere(home.File("missing/dir/file"));
    EXPECT_FALSE(nowhere.Create());
    // Commit after a failed Create reports that failure again and writes nothing.
    EXPECT_EQ(nowhere.Commit("x"), FileReplacement::Result::CreateFailed);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"keep"}));
}

TEST_F(FileReplaceTest, ReadsOnlyWholeRegularFiles) {
    home.Write("file", "abc");
    fs::create_directory(home.File("dir"));
    ASSERT_EQ(mkfifo(home.File("fifo").c_str(), 0600), 0); // must not stall the read
    // "file/below" looks for an entry beneath a regular file, a different system error from a
    // plain absent name, yet it counts as Missing too. Something present but not a regular file is
    // Unreadable.
    struct Case {
        const char* name;
        FileRead result;
    } cases[] = {{"file", FileRead::Read},
                 {"missing", FileRead::Missing},
                 {"file/below", FileRead::Missing},
                 {"dir", FileRead::Unreadable},
                 {"fifo", FileRead::Unreadable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data;
        EXPECT_EQ(ReadWholeFile(home.File(c.name), data), c.result);
        EXPECT_EQ(data, c.result == FileRead::Read ? "abc" : "");
    }
}

} // namespace
} // namespace corvane
