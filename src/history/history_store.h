// The lasting history: every item opened (URL, title, kind, last time, how
// often) and a full-text index of the menus and texts shown, in one SQLite
// database written in WAL mode. A database that cannot be opened or used is
// never deleted: the store reports why once and does nothing from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace corvane {

inline constexpr const char* kHistoryFileName = "history.sqlite";
// Text beyond this is not indexed.
inline constexpr size_t kIndexedTextLimit = size_t{1} << 20;
// Milliseconds a statement waits for another program's lock.
inline constexpr int kHistoryBusyMilliseconds = 250;

// $XDG_DATA_HOME/corvane/history.sqlite ("" without a home directory).
std::string DefaultHistoryPath();

struct HistoryHit {
    std::string url;
    std::string title;
    char kind = '1';
    int64_t time = 0; // seconds since the epoch, last opened
    int64_t count = 0;
    std::string line; // the line that matched: the title, the URL or a text line
};

class HistoryStore {
public:
    // Opens (or creates, mode 0600, its directory 0700) the database at `path`.
    explicit HistoryStore(const std::string& path);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool Usable() const { return db_ != nullptr; }
    // Why the store stopped; "" while it works.
    const std::string& Failure() const { return failure_; }

    // One more opening of `url` at `time`.
    bool Record(const std::string& url, const std::string& title, char kind, int64_t time);
    // The page's indexed text (its first kIndexedTextLimit bytes, cut at a
    // line) replaces what was indexed before; the page is recorded first
    // when it is not yet.
    bool Index(const std::string& url, const std::string& title, char kind, int64_t time,
               std::string_view text);
    // Pages whose title or URL holds `query`, or whose text holds each of
    // its words (as prefixes), newest first.
    std::vector<HistoryHit> Search(const std::string& query, int limit = 500);
    int64_t PageCount();
    bool Clear();

private:
    // The journal mode, settings and tables; false with the error in db_.
    bool SetUp();
    bool Exec(const char* sql);
    // Keeps the first failure, worded by `message` (a catalogue text).
    bool Fail(const char* message);
    int64_t PageId(const std::string& url, const std::string& title, char kind, int64_t time,
                   bool countIt);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string failure_;
};

// The text of `text` cut to at most `limit` bytes at a line end.
std::string_view IndexableText(std::string_view text, size_t limit = kIndexedTextLimit);
// The FTS5 query of the words of `query`: each a quoted prefix, all needed.
std::string FtsQuery(std::string_view query);
// The first line of `text` that holds every word of `query`, or, failing
// that, any of them (letters compared without case); "" for none.
std::string MatchingLine(std::string_view text, std::string_view query);

} // namespace corvane
