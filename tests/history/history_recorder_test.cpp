#include "history/history_recorder.h"

#include "history/history_store.h"
#include "items/gopher_menu.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace corvane::test {
namespace {

// The window's thread queues while the worker writes; a reader with its own
// connection sees each page once the queue is flushed.
TEST(HistoryRecorder, WritesOffTheCallersThreadInOrder) {
    TempHome home;
    const std::string path = home.File("history.sqlite");
    {
        HistoryRecorder recorder(path);
        HistoryStore reader(path);
        for (int i = 0; i < 300; ++i) {
            const std::string url = "gopher://t.example/1/" + std::to_string(i % 100);
            recorder.Record(url, "Menu " + std::to_string(i % 100), '1', i);
            recorder.Index(url, "Menu " + std::to_string(i % 100), '1', i,
                           "line of page" + std::to_string(i % 100) + "\n");
            if (i == 150)
                reader.Search("menu"); // reading meanwhile waits for nothing
        }
        recorder.Flush();
        EXPECT_EQ(reader.PageCount(), 100) << reader.Failure();
        const std::vector<HistoryHit> hits = reader.Search("page42");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].count, 3);
        EXPECT_EQ(hits[0].time, 242);
        EXPECT_EQ(hits[0].line, "line of page42");
        recorder.Clear();
        recorder.Record("gopher://t.example/1/after", "After", '1', 999);
        EXPECT_TRUE(recorder.TakeFailure().empty());
    } // the destructor writes what is still queued
    HistoryStore after(path);
    EXPECT_EQ(after.PageCount(), 1);
}

// The file is opened only once there is something to write: a window that
// starts up and records nothing never touches it.
TEST(HistoryRecorder, OpensTheFileOnlyForTheFirstRecord) {
    TempHome home;
    const std::string path = home.File("history.sqlite");
    HistoryRecorder recorder(path);
    recorder.Flush();
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    recorder.Record("gopher://a/1/", "A", '1', 1);
    recorder.Flush();
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(HistoryStore(path).PageCount(), 1);
}

TEST(HistoryRecorder, AFailingStoreIsToldOnceAndTheRestDropped) {
    TempHome home;
    home.Write("history.sqlite", std::string(4096, 'x'));
    HistoryRecorder recorder(home.File("history.sqlite"));
    recorder.Record("gopher://a/1/", "A", '1', 1);
    recorder.Flush();
    const std::string failure = recorder.TakeFailure();
    EXPECT_NE(failure.find("cannot be"), std::string::npos) << failure;
    EXPECT_EQ(recorder.TakeFailure(), "");
    recorder.Index("gopher://a/1/", "A", '1', 2, "text");
    recorder.Flush();
    EXPECT_EQ(ReadFile(home.File("history.sqlite")), std::string(4096, 'x'));
}

TEST(HistoryRecorder, AMenuIsIndexedByItsNamesUpToTheLimit) {
    CGopherMenu menu;
    const std::string name(1000, 'n');
    for (int i = 0; i < 2000; ++i)
        CreateItem('0', std::to_string(i) + name, 70, "h", "/s", '\0', &menu);
    const std::string text = MenuIndexText(menu);
    EXPECT_LE(text.size(), kIndexedTextLimit);
    EXPECT_EQ(text.substr(0, 5), "0nnnn");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_GT(text.size(), kIndexedTextLimit - name.size() - 10);
}

} // namespace
} // namespace corvane::test
