/*
 * Checks how a directory, an extension and a Gopher selector become a new, uniquely named
 * temporary file, and how the list of these files is swept. Each test has its own home with the
 * temporary directory inside it and starts the shared counter at zero. TempFileName creates the
 * file as it picks the name and notes the path in TMPFILES.LST; RemoveStaleTempFiles later drops
 * the lines of files that are gone. A name depends on the files already there and on the counter,
 * so the order of calls within a test matters.
 */
#include "viewers/temp_files.h"

#include "platform/paths.h"
#include "support/temp_home.h"
#include "viewers_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace corvane {
namespace {

using test::DirectoryEntries;
using test::FileExists;

class TempFileNameTest : public ::testing::Test {
protected:
    // TempCounter is global and outlives a test, so without the reset the numbers in colliding
    // names would depend on the tests run before. The initializer uses home, which therefore has
    // to stay declared ahead of dir.
    TempFileNameTest() : dir(home.File("tmp")) { TempCounter = 0; }
    std::string Make(const std::string& extension, const std::string& selector) {
        return TempFileName(dir, extension, selector).value_or("<none>");
    }
    test::TempHome home;
    std::string dir;
};

TEST_F(TempFileNameTest, NamesFromSelector) {
    struct Case {
        const char* extension;
        const char* selector;
        const char* name;
    };
    // The stem keeps the tail of the selector: of abcdefghij the last eight letters stay, and of
    // "b c" only the part after the blank. When the selector has a usable extension it wins over
    // the one asked for, as with report.ps, where bin was requested.
    const Case cases[] = {
        {"bin", "/pub/Papers/report.ps", "report.ps"},
        {"txt", "0/very-long-document-name.html", "name.txt"}, // html is too long
        {"txt", "/a/abcdefghij.txt", "cdefghij.txt"},
        {"txt", "", "gopher.txt"},
        {"txt", "/dir/", "gopher.txt"},
        {"html", "/doc", "doc.htm"}, // extension cut to three characters
        {"bin", "/x/.ps", "gopher.ps"},
        {"bin", "archive", "archive.bin"},
        {"bin", "/a/file.", "file.bin"}, // dot as last character: no extension
        {"gif", "/img/Photo2.GIF", "Photo2.GIF"},
        {"txt", "/a/b c.tx", "c.tx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.extension, c.selector), dir + "/" + c.name) << c.selector;
        // The file exists as soon as it has a name. Two cases expect gopher.txt, and the second
        // would get gopher0.txt if the first were left in place.
        unlink((dir + "/" + c.name).c_str());
    }
}

TEST_F(TempFileNameTest, CollisionsUseTheSharedCounter) {
    EXPECT_EQ(Make("bin", "/pub/Papers/report.ps"), dir + "/report.ps");
    EXPECT_EQ(Make("bin", "/pub/Papers/report.ps"), dir + "/report0.ps");
    // A free name uses up no number: report0.ps moved the counter from 0 to 1, notes.txt leaves it
    // there, and the next collision gives report1.ps.
    EXPECT_EQ(Make("txt", "/other/notes.txt"), dir + "/notes.txt");
    EXPECT_EQ(Make("bin", "/pub/Papers/report.ps"), dir + "/report1.ps");
    // The counter moved on for every taken name, never back.
    unlink((dir + "/report0.ps").c_str());
    EXPECT_EQ(Make("bin", "/pub/Papers/report.ps"), dir + "/report2.ps");

    TempCounter = 10;
    EXPECT_EQ(Make("bin", "/pub/Papers/report.ps"), dir + "/report10.ps");
    // The counter value 10 still goes after the stem, while 100 and 32767 replace the stem with
    // gop. Length alone doesn't decide this, since x32767 would fit into eight characters. After
    // the wrap, -32768 is a small number again and the stem x returns.
    TempCounter = 100;
    EXPECT_EQ(Make("bin", "/pub/Papers/report.ps"), dir + "/gop100.ps");
    EXPECT_EQ(TempCounter, 101);

    TempCounter = 32767;
    // Takes the plain name x.a, so that the next call collides and has to use 32767.
    Make("bin", "/q/x.a");
    EXPECT_EQ(Make("bin", "/q/x.a"), dir + "/gop32767.a");
    EXPECT_EQ(TempCounter, -32768); // 16 bits, wrapping
    EXPECT_EQ(Make("bin", "/q/x.a"), dir + "/x-32768.a");
}

TEST_F(TempFileNameTest, DirectorySeparator) {
    // A slash already at the end of the directory must not be doubled in the path.
    EXPECT_EQ(TempFileName(dir + "/", "txt", "").value_or(""), dir + "/gopher.txt");
    // A directory ending in a colon is an ordinary directory name here.
    const std::string colon = dir + "/c:";
    EXPECT_EQ(TempFileName(colon, "txt", "").value_or(""), colon + "/gopher.txt");
}

TEST_F(TempFileNameTest, CreatesDirectoryAndFilePrivately) {
    // Neither dir nor the two levels below it exist yet, so a single call has to make the whole
    // chain.
    const std::string nested = dir + "/a/b";
    const std::string path = TempFileName(nested, "txt", "x").value_or("");
    ASSERT_EQ(path, nested + "/x.txt");
    struct stat st {};
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // lstat looks at the entry itself, so a link under this name would fail the check for a
    // regular file.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(TempFileNameTest, LinkInTheWayIsTakenNotFollowed) {
    ASSERT_TRUE(TempFileName(dir, "txt", "warm").has_value()); // makes the directory
    const std::string target = home.File("outside");
    // The link points at a file that doesn't exist. A check that follows links would take
    // report.ps for free, and opening it for writing would then create the target outside the
    // directory.
    ASSERT_EQ(symlink(target.c_str(), (dir + "/report.ps").c_str()), 0);
    EXPECT_EQ(Make("bin", "/report.ps"), dir + "/report0.ps");
    EXPECT_FALSE(FileExists(target));
}

TEST_F(TempFileNameTest, EmptyDirectoryMeansTheDefault) {
    setenv("XDG_CACHE_HOME", home.File("cache").c_str(), 1);
    EXPECT_EQ(TempFileName("", "txt", "/n.txt").value_or(""),
              home.File("cache") + "/corvane/n.txt");
    // A directory of blanks counts as empty too. The name n0.txt shows that this call met the
    // n.txt of the one before, so both used the same default.
    EXPECT_EQ(TempFileName("  ", "txt", "/n.txt").value_or(""),
              home.File("cache") + "/corvane/n0.txt");
    unsetenv("XDG_CACHE_HOME");
}

// A directory that cannot be made, even by root.
TEST_F(TempFileNameTest, UnusableDirectoryGivesNone) {
    // A regular file stands where a directory is needed. That fails because of its type and not
    // its permissions, so it holds for root as well.
    home.Write("plain", "x");
    EXPECT_FALSE(TempFileName(home.File("plain"), "txt", "x").has_value());
    EXPECT_FALSE(TempFileName(home.File("plain") + "/sub", "txt", "x").has_value());
}

TEST_F(TempFileNameTest, HostileSelectorsStayInTheDirectory) {
    const char* const selectors[] = {
        "../../etc/passwd", "/x/..",   "; touch /tmp/x",    "$(touch /tmp/x).txt",
        "`touch /tmp/x`",   "a\nb.sh", "/a/b/../../../c.d", "..",
    };
    for (const char* selector : selectors) {
        const std::string path = Make("txt", selector);
        ASSERT_EQ(path.rfind(dir + "/", 0), 0u) << selector;
        EXPECT_EQ(path.find('/', dir.size() + 1), std::string::npos) << path;
        const std::string name = path.substr(dir.size() + 1);
        EXPECT_EQ(name.find_first_not_of(
                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-"),
                  std::string::npos)
            << name;
        EXPECT_NE(name.rfind('.'), 0u) << name;
    }
    // One entry for each selector: those that reduce to the same name must get numbers and not
    // share a file. The next check shows that nothing was made one level up.
    EXPECT_EQ(DirectoryEntries(dir).size(), std::size(selectors));
    EXPECT_EQ(DirectoryEntries(home.path()), (std::vector<std::string>{"TMPFILES.LST", "tmp"}));
}

// Every start sweeps the list of files made; a list that stays as it was is
// not written again.
TEST_F(TempFileNameTest, SweepWritesTheListOnlyWhenItChanges) {
    const std::string kept = Make("txt", "/a/kept.txt");
    const std::string gone = Make("txt", "/a/gone.txt");
    ASSERT_EQ(unlink(gone.c_str()), 0);
    const std::string list = home.File("TMPFILES.LST");
    // This sweep has a line to drop, that of gone.txt, and so rewrites the list. The inode is
    // noted only afterwards, when the second sweep has nothing left to change.
    EXPECT_EQ(RemoveStaleTempFiles(), 0);
    EXPECT_EQ(home.Read("TMPFILES.LST"), kept + "\n");
    struct stat before {};
    ASSERT_EQ(stat(list.c_str(), &before), 0);
    EXPECT_EQ(RemoveStaleTempFiles(), 0);
    struct stat after {};
    ASSERT_EQ(stat(list.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // a replaced file has a new inode
    EXPECT_TRUE(FileExists(kept));
}

TEST_F(TempFileNameTest, SweepLeavesAPipeAtTheListAlone) {
    const std::string list = home.File("TMPFILES.LST");
    ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
    // A writer that feeds a line to whoever opens the pipe to read, so that a
    // sweep waiting on the pipe goes on (and would then replace it).
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // If the reader closes the pipe before the write, SIGPIPE would end the whole test
        // program. Blocked in this thread, it leaves the write to fail with an error.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!stop) {
            // Without blocking, this open fails as long as nobody has the pipe open for reading.
            // The loop therefore tries again every millisecond until a reader turns up or stop is
            // set.
            const int fd = open(list.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                const ssize_t n = write(fd, "/nowhere/x.txt\n", 15);
                (void)n;
                close(fd);
                return;
            }
            usleep(1000);
        }
    });
    EXPECT_EQ(RemoveStaleTempFiles(), 0);
    // A sweep that never opens the pipe leaves the writer looping, and join would wait forever
    // without this.
    stop = true;
    writer.join();
    struct stat st {};
    ASSERT_EQ(lstat(list.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Two instances at once: one notes its files while the other sweeps the
// list again and again (each sweep drops a line of a file gone and so
// rewrites it). No line of a file still there may be lost.
TEST_F(TempFileNameTest, TwoInstancesLoseNoLineOfTheList) {
    constexpr int kFiles = 100;
    const auto run = [](const std::function<void()>& work) {
        const pid_t child = fork();
        if (child == 0) {
            work();
            // Ends the child here, so that it doesn't return into the rest of the test or run the
            // exit handlers it inherited from the parent.
            _exit(0);
        }
        return child;
    };
    const pid_t noting = run([&] {
        for (int i = 0; i < kFiles; ++i)
            TempFileName(dir, "txt", "/kept" + std::to_string(i) + ".txt");
    });
    const pid_t sweeping = run([&] {
        for (int i = 0; i < kFiles; ++i) {
            // Each round makes and deletes gone.txt, so the sweep finds a stale line and rewrites
            // the list while the other process may be adding to it.
            if (std::optional<std::string> gone = TempFileName(dir, "txt", "/gone.txt"))
                unlink(gone->c_str());
            RemoveStaleTempFiles();
        }
    });
    for (pid_t child : {noting, sweeping}) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> made = DirectoryEntries(dir);
    // Each gone.txt was unlinked, so just the 100 kept files remain, and each of them needs its
    // line.
    EXPECT_EQ(made.size(), static_cast<size_t>(kFiles));
    const std::string listed = home.Read("TMPFILES.LST");
    int missing = 0;
    for (const std::string& name : made)
        missing += listed.find(dir + "/" + name + "\n") == std::string::npos;
    EXPECT_EQ(missing, 0);
}

TEST_F(TempFileNameTest, ExtensionFromTheViewTypeWhenAsked) {
    // The last argument settles which extension wins: with false the requested png replaces jar,
    // with true the selector's own jar stays.
    EXPECT_EQ(TempFileName(dir, "png", "/x/cat.jar", false), dir + "/cat.png");
    EXPECT_EQ(TempFileName(dir, "bin", "/x/cat.jar", true), dir + "/cat.jar");
    // A view type without one gives a name without any.
    EXPECT_EQ(TempFileName(dir, "", "/d/x.js", false), dir + "/x");
    EXPECT_EQ(TempFileName(dir, "", "/d/x.js", false), dir + "/x0");
}

// Another user who can write the directory could put a link where the next
// document goes.
TEST_F(TempFileNameTest, DirectoriesOthersMayWriteAreRefused) {
    // Write permission for the group or for others is refused. 01777 passes although all may
    // write, because the sticky bit keeps users from removing or renaming each other's entries.
    const std::pair<mode_t, bool> cases[] = {{0700, true},  {0755, true},  {01777, true},
                                             {0777, false}, {0770, false}, {0722, false}};
    ASSERT_TRUE(MakeDirectories(dir));
    for (const auto& [mode, safe] : cases) {
        ASSERT_EQ(chmod(dir.c_str(), mode), 0);
        EXPECT_EQ(TempDirectoryProblem(dir).empty(), safe) << std::oct << mode;
        EXPECT_EQ(TempFileName(dir, "txt", "x").has_value(), safe) << std::oct << mode;
        if (!safe) {
            EXPECT_EQ(TempDirectoryProblem(dir), "The temporary directory\n" + dir +
                                                     "\ncan be written by other users; documents "
                                                     "are not fetched into it.\nSet TmpDir to a "
                                                     "directory only you can write");
        }
    }
    // Back to a mode that passes, so that the refusal below can come only from the owner.
    chmod(dir.c_str(), 0700);
    // A directory of another user (only root can make one here).
    if (getuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), 12345, 12345), 0);
        // The message opens with "The temporary directory" and a line break, 24 characters,
        // followed by dir, so the reason starts at dir.size() + 24.
        EXPECT_EQ(TempDirectoryProblem(dir).find("\nis not your own;"), dir.size() + 24)
            << TempDirectoryProblem(dir);
        EXPECT_FALSE(TempFileName(dir, "txt", "x").has_value());
        chown(dir.c_str(), 0, 0);
    }
}

} // namespace
} // namespace corvane
