/*
 * Exercises HistoryStore against real SQLite files in a temporary home: what it records and finds,
 * how much text it indexes, where the file lives by default, and how it behaves on files it cannot
 * use. Separate stores meet only through the path, so tests open a second one to see what was
 * really committed. The last tests race threads and fork child processes, with pipes fixing the
 * order in which parent and child act.
 */
#include "history/history_store.h"

#include "support/scoped_env.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::test {
namespace {

// Keeps the order of the hits, so comparing the result checks the newest-first ranking as well as
// the matches.
std::vector<std::string> Urls(const std::vector<HistoryHit>& hits) {
    std::vector<std::string> urls;
    for (const HistoryHit& hit : hits)
        urls.push_back(hit.url);
    return urls;
}

TEST(HistoryStore, RecordsSearchesByTitleUrlAndWordNewestFirstAndClears) {
    TempHome home;
    const std::string path = home.File("data/history.sqlite");
    HistoryStore store(path);
    ASSERT_TRUE(store.Usable()) << store.Failure();
    ASSERT_TRUE(store.Record("gopher://a.example/1/", "Alpha Hole", '1', 100));
    ASSERT_TRUE(store.Index("gopher://a.example/1/", "Alpha Hole", '1', 100,
                            "Welcome\nThe phlog of zebras\nLinks"));
    ASSERT_TRUE(store.Record("gopher://b.example/0/notes.txt", "Notes", '0', 200));
    ASSERT_TRUE(store.Index("gopher://b.example/0/notes.txt", "Notes", '0', 200,
                            "first line\r\nZebra crossings, again\r\n"));
    // Same URL as the first page, so the total stays at 3. Its count is expected to be 2, as the
    // Index call between adds no visit, and its time moves from 100 to 300.
    ASSERT_TRUE(store.Record("gopher://a.example/1/", "Alpha Hole", '1', 300)); // opened again
    ASSERT_TRUE(store.Record("gopher://c.example/9/file.bin", "Binary", '9', 250));
    EXPECT_EQ(store.PageCount(), 3);

    struct Case {
        std::string query;
        std::vector<std::string> urls;
        std::string firstLine;
    };
    // "zebra" must match both "zebras" and "Zebra", and a.example comes first because its time is
    // now 300 against 200. "zebra again" needs both words on the page, which leaves only
    // b.example.
    const Case cases[] = {
        {"alpha", {"gopher://a.example/1/"}, "Alpha Hole"},    // title, any case
        {"b.example", {"gopher://b.example/0/notes.txt"}, ""}, // URL
        {"zebra",
         {"gopher://a.example/1/", "gopher://b.example/0/notes.txt"},
         "The phlog of zebras"},
        {"zebra again", {"gopher://b.example/0/notes.txt"}, "Zebra crossings, again"},
        {"\"quoted* (odd", {}, ""}, // query syntax of the index is plain text here
        {"nowhere", {}, ""},
    };
    for (const Case& c : cases) {
        const std::vector<HistoryHit> hits = store.Search(c.query);
        EXPECT_EQ(Urls(hits), c.urls) << c.query;
        // An empty firstLine means the line is not compared. The check for hits is needed because
        // a failed EXPECT_EQ does not stop the loop, and front() on an empty vector is undefined.
        if (!hits.empty() && !c.firstLine.empty()) {
            EXPECT_EQ(hits.front().line, c.firstLine) << c.query;
        }
    }
    const std::vector<HistoryHit> alpha = store.Search("alpha");
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ(alpha[0].count, 2);
    EXPECT_EQ(alpha[0].time, 300);
    EXPECT_EQ(alpha[0].kind, '1');
    EXPECT_TRUE(store.Failure().empty());

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(store.Clear());
    EXPECT_EQ(store.PageCount(), 0);
    EXPECT_TRUE(store.Search("zebra").empty());
    // The text left the file, not only the index.
    EXPECT_EQ(ReadFile(path).find("zebras"), std::string::npos);
}

TEST(HistoryStore, IndexesTheFirstMebibyteOfTextCutAtALine) {
    std::string text;
    // Each line has 28 bytes, so with a limit of 1048576 the loop stops at 37450 lines or 1048600
    // bytes, and the last filler line straddles the limit.
    while (text.size() < kIndexedTextLimit)
        text += "filler line of the document\n";
    text += "beyondthelimit\n";
    const std::string_view kept = IndexableText(text);
    EXPECT_LE(kept.size(), kIndexedTextLimit);
    EXPECT_EQ(kept.find("beyondthelimit"), std::string_view::npos);
    // The cut falls just before a line end: in that example after 1048571 bytes, leaving out the
    // newline at that index.
    EXPECT_EQ(text[kept.size()], '\n');

    TempHome home;
    HistoryStore store(home.File("history.sqlite"));
    // The whole text goes in, not `kept`, so the store has to apply the cut itself.
    ASSERT_TRUE(store.Index("gopher://big.example/0/x", "Big", '0', 1, text));
    EXPECT_EQ(store.Search("filler").size(), 1u);
    EXPECT_TRUE(store.Search("beyondthelimit").empty());
}

TEST(HistoryStore, DataHomeDecidesWhereAndARelativeOneIsIgnored) {
    TempHome home;
    {
        ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
        EXPECT_EQ(DefaultHistoryPath(), home.path() + "/corvane/history.sqlite");
    }
    // A relative value counts as unset, so the path falls back to .local/share under HOME, which
    // is therefore set too.
    ScopedEnv data("XDG_DATA_HOME", "relative/dir");
    ScopedEnv homeDir("HOME", home.path().c_str());
    EXPECT_EQ(DefaultHistoryPath(), home.path() + "/.local/share/corvane/history.sqlite");
}

// A file that is no database, and a path that is a folder: reported, the
// store does nothing, and the file is left exactly as it was.
TEST(HistoryStore, AnUnreadableDatabaseIsReportedAndLeftAlone) {
    TempHome home;
    const std::string garbage(8192, 'x');
    home.Write("corrupt.sqlite", garbage);
    ::mkdir(home.File("folder.sqlite").c_str(), 0700);
    for (const std::string name : {"corrupt.sqlite", "folder.sqlite"}) {
        HistoryStore store(home.File(name));
        EXPECT_FALSE(store.Usable()) << name;
        EXPECT_NE(store.Failure().find("cannot be"), std::string::npos) << store.Failure();
        EXPECT_FALSE(store.Record("gopher://a/1/", "A", '1', 1));
        EXPECT_TRUE(store.Search("a").empty());
        EXPECT_FALSE(store.Clear());
    }
    EXPECT_EQ(ReadFile(home.File("corrupt.sqlite")), garbage);
}

// A child holds the database's write lock: writing fails after a short
// wait and says why, reading goes on, and what the child then commits stays.
// Connections that set up a new file at the same moment (the recorder's and
// a search window's, or two programs) all get it.
TEST(HistoryStore, ConnectionsOpeningANewFileAtOnceAllGetIt) {
    // Each round needs a new directory, since the race to set up the file exists only while there
    // is none.
    for (int round = 0; round < 10; ++round) {
        TempHome home;
        const std::string path = home.File("history.sqlite");
        constexpr int kOpeners = 8;
        // One slot for each thread, so no lock is needed; they are read only after all the joins.
        std::vector<std::string> failures(kOpeners);
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i)
            openers.emplace_back([&path, &failures, i] {
                HistoryStore store(path);
                if (!store.Record("gopher://a.example/1/" + std::to_string(i), "A", '1', i))
                    failures[static_cast<size_t>(i)] = store.Failure();
            });
        for (std::thread& opener : openers)
            opener.join();
        for (const std::string& failure : failures)
            EXPECT_EQ(failure, "");
        EXPECT_EQ(HistoryStore(path).PageCount(), kOpeners);
    }
}

TEST(HistoryStore, ADatabaseLockedByAnotherProcessIsReported) {
    TempHome home;
    const std::string path = home.File("history.sqlite");
    {
        // Creates the table the child inserts into, and is closed before fork() because an SQLite
        // connection must not be carried into a child process.
        HistoryStore first(path);
        ASSERT_TRUE(first.Record("gopher://kept.example/1/", "Kept", '1', 1));
    }
    // The child writes to `ready` once it holds the lock; the parent writes to `release` when the
    // child may commit.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        char byte = 0;
        const bool held =
            sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "BEGIN EXCLUSIVE; INSERT INTO pages(url, title, kind, time, count) "
                         "VALUES('gopher://child.example/1/', 'Child', '1', 2, 1)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!held || write(ready[1], "r", 1) != 1 || read(release[0], &byte, 1) != 1)
            _exit(1);
        _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    HistoryStore locked(path);
    if (locked.Usable()) { // opening needs no write lock
        EXPECT_FALSE(locked.Record("gopher://mine.example/1/", "Mine", '1', 3));
    }
    // Holds on both paths: either opening already failed, or the refused write made the store
    // unusable.
    EXPECT_FALSE(locked.Usable());
    EXPECT_NE(locked.Failure().find("locked"), std::string::npos) << locked.Failure();
    EXPECT_FALSE(locked.Record("gopher://mine.example/1/", "Mine", '1', 4));

    ASSERT_EQ(write(release[1], "g", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    HistoryStore after(path);
    ASSERT_TRUE(after.Usable()) << after.Failure();
    EXPECT_EQ(after.PageCount(), 2);
    // The child's page comes first because its time is 2 against 1.
    EXPECT_EQ(Urls(after.Search("example")),
              (std::vector<std::string>{"gopher://child.example/1/", "gopher://kept.example/1/"}));
}

// A writer killed between commits loses nothing it committed.
TEST(HistoryStore, AWriterKilledBetweenCommitsLosesNothingCommitted) {
    TempHome home;
    const std::string path = home.File("history.sqlite");
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        HistoryStore store(path);
        for (int i = 0;; ++i) {
            const std::string url = "gopher://crash.example/0/" + std::to_string(i);
            if (!store.Index(url, "Page " + std::to_string(i), '0', i, "word" + std::to_string(i)))
                _exit(1);
            // Sent only after Index returned true, so a number the parent reads stands for a
            // committed page.
            if (write(acks[1], &i, sizeof i) != sizeof i)
                _exit(1);
        }
    }
    // Otherwise the parent's own write end would keep the pipe open, and the read below would
    // block forever if the child exited early.
    close(acks[1]);
    int last = -1, got = 0;
    while (last < 200 && read(acks[0], &got, sizeof got) == sizeof got)
        last = got;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(acks[0]);

    HistoryStore after(path);
    ASSERT_TRUE(after.Usable()) << after.Failure();
    // The child may have committed pages whose numbers were not read yet, so with last at 200
    // there are 201 pages or more.
    EXPECT_GE(after.PageCount(), last + 1);
    for (int i = 0; i <= last; i += 37)
        EXPECT_EQ(after.Search("word" + std::to_string(i)).size(), 1u) << i;
    // The steps of 37 end at 185 when last is 200, so the newest acknowledged page, the one
    // closest to the kill, is checked separately.
    EXPECT_EQ(after.Search("word" + std::to_string(last)).size(), 1u);
}

} // namespace
} // namespace corvane::test
