/*
 * Keeps the visited pages in two linked SQLite tables: pages has one row per URL, and page_text
 * holds a page's searchable body under the same id. The constructor prepares the file, opens it
 * and sets up the tables; the other calls then work through db_, where null means the store is
 * off. When Record, Index, Search or Clear meets a database error, Fail keeps the first reason and
 * leaves db_ null, so later calls return false, zero or no hits at once.
 */
#include "history/history_store.h"

#include "platform/catalogue.h"
#include "platform/paths.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace {

// What Fail says: %1 is the file, %2 why.
constexpr const char* kNotOpened = CatalogueKey(
    "The history %1 cannot be opened (%2). Corvane goes on without history; the file is left as "
    "it is.");
constexpr const char* kNotWritten = CatalogueKey(
    "The history %1 cannot be written (%2). Corvane goes on without history; the file is left as "
    "it is.");
constexpr const char* kNotRead = CatalogueKey(
    "The history %1 cannot be read (%2). Corvane goes on without history; the file is left as it "
    "is.");
constexpr const char* kNotCleared = CatalogueKey(
    "The history %1 cannot be cleared (%2). Corvane goes on without history; the file is left as "
    "it is.");

// How long opening tries again, and the pause between tries: bounded, as a
// window may be waiting.
constexpr std::chrono::milliseconds kSetUpPatience(500);
constexpr std::chrono::milliseconds kSetUpPause(10);

// Each statement does nothing when its object exists, so the schema can run at every opening and
// again in Clear. PageId's ON CONFLICT needs the UNIQUE on url.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS pages(
    id INTEGER PRIMARY KEY,
    url TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    kind TEXT NOT NULL,
    time INTEGER NOT NULL,
    count INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS pages_by_time ON pages(time);
CREATE VIRTUAL TABLE IF NOT EXISTS page_text USING fts5(body);
)";

// A prepared statement, finalized on every way out.
class Statement {
public:
    // A failed prepare leaves stmt_ null, so callers test Ok before they bind or step.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return stmt_ != nullptr; }
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy: the bytes must stay alive
    // and unchanged until the statement is done with them.
    Statement& Bind(int i, std::string_view text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int i, int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    int Step() { return sqlite3_step(stmt_); }
    // A reset alone keeps the bound values, so the pointers to the caller's text are cleared as
    // well.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // A NULL column becomes an empty string. The bytes are copied because SQLite's pointer does
    // not outlast the next step or reset.
    std::string Text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits at whitespace and lowers each word; runs of spaces give no empty words, so "Foo  BAR"
// gives "foo" and "bar".
std::vector<std::string> Words(std::string_view query) {
    std::vector<std::string> words;
    std::string word;
    for (char c : query) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(Lower(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(Lower(word));
    return words;
}

// Escapes LIKE's wildcards so that they match themselves: 50%_a becomes %50\%\_a%. The backslash
// must stay the character named by the ESCAPE clauses in Search.
std::string LikePattern(std::string_view query) {
    std::string out = "%";
    for (char c : query) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "%";
}

// Creates the file 0600 when missing, so that no other account ever reads it.
bool PrepareFile(const std::string& path, std::string& error) {
    // A bare file name, or one directly under the root such as "/h.sqlite", has no folder to make.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
        error = CatalogueText("its folder cannot be made");
        return false;
    }
    // The mode counts only when the file is created; an existing file keeps its own. O_NOFOLLOW
    // refuses a symbolic link as the last part of the path. A new file stays empty, which SQLite
    // takes as a new database.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = CatalogueText("it cannot be opened");
        return false;
    }
    close(fd);
    return true;
}

} // namespace

std::string DefaultHistoryPath() {
    const std::string dir = DataDirectory();
    return dir.empty() ? std::string() : JoinPath(dir, kHistoryFileName);
}

HistoryStore::HistoryStore(const std::string& path) : path_(path) {
    std::string error;
    if (path.empty()) {
        failure_ = CatalogueText("The history cannot be kept: there is no home folder.");
        return;
    }
    if (!PrepareFile(path, error)) {
        failure_ = CatalogueFormat("The history %1 cannot be used: %2.", {path, error});
        return;
    }
    // There is no create flag, as PrepareFile has already made the file. NOMUTEX drops the
    // connection's own locking, so two threads must not use one store at the same time.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        Fail(kNotOpened);
        return;
    }
    sqlite3_busy_timeout(db_, kHistoryBusyMilliseconds);
    // Two connections setting up a new file at once can find each other's
    // lock where SQLite does not wait (the change to WAL): tried again.
    const auto deadline = std::chrono::steady_clock::now() + kSetUpPatience;
    // Only lock errors are tried again; any other ends the opening at once. The deadline is tested
    // after a failed try, so a try begun at 490 ms can still run past 500 ms by its own busy
    // waits.
    while (!SetUp()) {
        const int code = sqlite3_errcode(db_);
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) ||
            std::chrono::steady_clock::now() >= deadline) {
            Fail(kNotOpened);
            return;
        }
        std::this_thread::sleep_for(kSetUpPause);
    }
}

bool HistoryStore::SetUp() {
    // WAL: a crash loses nothing committed; readers never wait on the writer.
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        if (!wal.Ok() || wal.Step() != SQLITE_ROW || Lower(wal.Text(0)) != "wal")
            return false;
    }
    // Cleared pages are overwritten, not only freed.
    return Exec("PRAGMA synchronous=NORMAL") && Exec("PRAGMA secure_delete=ON") && Exec(kSchema);
}

HistoryStore::~HistoryStore() {
    // Closing a null handle does nothing, so this also suits a store that has failed.
    sqlite3_close(db_);
}

bool HistoryStore::Fail(const char* message) {
    if (failure_.empty()) {
        // The reason is copied before the close, as the message text belongs to the connection.
        // Without a handle there is only the general text for SQLITE_CANTOPEN.
        const int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            why = CatalogueText("another program holds it locked");
        failure_ = CatalogueFormat(message, {path_, why});
    }
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

bool HistoryStore::Exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Adds the page or updates the row its URL already has, and returns the row's id, or -1 on
// failure. Title and kind come from the latest call, while the time never moves back. Without
// countIt a count of 3 stays 3 and a new page starts at 0.
int64_t HistoryStore::PageId(const std::string& url, const std::string& title, char kind,
                             int64_t time, bool countIt) {
    Statement up(db_,
                 "INSERT INTO pages(url, title, kind, time, count) VALUES(?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT(url) DO UPDATE SET title = excluded.title, kind = excluded.kind, "
                 "time = max(time, excluded.time), count = count + excluded.count "
                 "RETURNING id");
    if (!up.Ok())
        return -1;
    const char kindText[1] = {kind};
    up.Bind(1, url).Bind(2, title).Bind(3, std::string_view(kindText, 1)).Bind(4, time);
    up.Bind(5, int64_t{countIt ? 1 : 0});
    if (up.Step() != SQLITE_ROW)
        return -1;
    const int64_t id = up.Int(0);
    // The second step finishes the statement. Outside a transaction that is when the change is
    // committed, so an error here still means failure.
    return up.Step() == SQLITE_DONE ? id : -1;
}

bool HistoryStore::Record(const std::string& url, const std::string& title, char kind,
                          int64_t time) {
    if (!db_)
        return false;
    return PageId(url, title, kind, time, true) >= 0 || Fail(kNotWritten);
}

bool HistoryStore::Index(const std::string& url, const std::string& title, char kind, int64_t time,
                         std::string_view text) {
    if (!db_)
        return false;
    // Takes the write lock at the start, so a wait for another writer happens here and not
    // halfway. The page row and its text then change together or not at all.
    if (!Exec("BEGIN IMMEDIATE"))
        return Fail(kNotWritten);
    const int64_t id = PageId(url, title, kind, time, false);
    bool ok = id >= 0;
    if (ok) {
        // The old text must go before a new one can take the same rowid. Deleting nothing also
        // ends in SQLITE_DONE, so a page indexed for the first time passes.
        Statement drop(db_, "DELETE FROM page_text WHERE rowid = ?1");
        ok = drop.Ok() && drop.Bind(1, id).Step() == SQLITE_DONE;
    }
    if (ok) {
        Statement add(db_, "INSERT INTO page_text(rowid, body) VALUES(?1, ?2)");
        ok = add.Ok() && add.Bind(1, id).Bind(2, IndexableText(text)).Step() == SQLITE_DONE;
    }
    if (ok && Exec("COMMIT"))
        return true;
    Exec("ROLLBACK");
    return Fail(kNotWritten);
}

std::vector<HistoryHit> HistoryStore::Search(const std::string& query, int limit) {
    std::vector<HistoryHit> hits;
    // A query of nothing but spaces gives an empty FTS query and ends here; as a LIKE pattern it
    // could match pages by their spaces alone.
    const std::string fts = FtsQuery(query);
    if (!db_ || fts.empty())
        return hits;
    // LIKE looks for the query as one piece, spaces included, while MATCH takes its words
    // separately: "red fox" finds a text with both words far apart, but a title only with that
    // exact run. The id settles the order of equal times.
    Statement find(db_, "SELECT id, url, title, kind, time, count FROM pages "
                        "WHERE title LIKE ?1 ESCAPE '\\' OR url LIKE ?1 ESCAPE '\\' "
                        "OR id IN (SELECT rowid FROM page_text WHERE page_text MATCH ?2) "
                        "ORDER BY time DESC, id DESC LIMIT ?3");
    if (!find.Ok()) {
        Fail(kNotRead);
        return hits;
    }
    // Kept in a variable because Bind stores only a pointer, which has to last through the loop
    // below.
    const std::string like = LikePattern(query);
    find.Bind(1, like).Bind(2, fts).Bind(3, int64_t{limit});
    Statement body(db_, "SELECT body FROM page_text WHERE rowid = ?1");
    const std::string lowered = Lower(query);
    int rc;
    while ((rc = find.Step()) == SQLITE_ROW) {
        HistoryHit hit;
        hit.url = find.Text(1);
        hit.title = find.Text(2);
        const std::string kind = find.Text(3);
        hit.kind = kind.empty() ? '1' : kind[0];
        hit.time = find.Int(4);
        hit.count = find.Int(5);
        // The title is preferred as the line shown, then a line of the text, then the URL. The URL
        // also serves when the index matched a form that the plain comparison in MatchingLine does
        // not find.
        if (Lower(hit.title).find(lowered) != std::string::npos) {
            hit.line = hit.title;
        } else if (body.Ok()) {
            body.Bind(1, find.Int(0));
            if (body.Step() == SQLITE_ROW)
                hit.line = MatchingLine(body.Text(0), query);
            // One statement serves all hits, and SQLite refuses new bindings until it is reset.
            body.Reset();
        }
        if (hit.line.empty())
            hit.line = hit.url;
        hits.push_back(std::move(hit));
    }
    // Hits gathered before a read error are still returned.
    if (rc != SQLITE_DONE)
        Fail(kNotRead);
    return hits;
}

// An error here gives 0 and leaves the store in use.
int64_t HistoryStore::PageCount() {
    if (!db_)
        return 0;
    Statement count(db_, "SELECT count(*) FROM pages");
    return count.Ok() && count.Step() == SQLITE_ROW ? count.Int(0) : 0;
}

bool HistoryStore::Clear() {
    if (!db_)
        return false;
    // The index is made anew: deleted rows linger in its segments otherwise.
    if (Exec("BEGIN IMMEDIATE") && Exec("DELETE FROM pages") && Exec("DROP TABLE page_text") &&
        Exec(kSchema) && Exec("COMMIT")) {
        // What was read leaves the file too.
        Exec("VACUUM");
        // VACUUM cannot run inside a transaction, so it and the checkpoint follow the COMMIT. The
        // checkpoint copies the log into the database and cuts the log file to zero length.
        // Neither result is tested, as the clearing is already committed.
        Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        return true;
    }
    Exec("ROLLBACK");
    return Fail(kNotCleared);
}

std::string_view IndexableText(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return text;
    // The search starts at index limit itself, since a line feed there leaves exactly limit bytes:
    // with limit 5, "abcde\nf" gives "abcde" and "ab\ncdef" gives "ab". Without a line feed the
    // cut falls at the limit.
    const size_t end = text.rfind('\n', limit);
    return text.substr(0, end == std::string_view::npos ? limit : end);
}

// Quotes keep FTS5 from reading a word as an operator, and a quote inside a word is doubled: foo
// b"r becomes "foo"* "b""r"*. The space between two phrases means AND.
std::string FtsQuery(std::string_view query) {
    std::string out;
    for (const std::string& word : Words(query)) {
        std::string quoted = "\"";
        for (char c : word) {
            quoted += c;
            if (c == '"')
                quoted += '"';
        }
        if (!out.empty())
            out += ' ';
        out += quoted + "\"*";
    }
    return out;
}

// Words are found anywhere in a line, not only at the start of a word. For "fox blue", the line
// "red fox" is remembered, but a later "blue fox" holds both and is returned.
std::string MatchingLine(std::string_view text, std::string_view query) {
    const std::vector<std::string> words = Words(query);
    if (words.empty())
        return "";
    std::string_view any;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string lowered = Lower(line);
        const auto holds = [&lowered](const std::string& w) {
            return lowered.find(w) != std::string::npos;
        };
        if (std::all_of(words.begin(), words.end(), holds))
            return std::string(line);
        // A line that holds a word is never empty, so an empty `any` means no partial match so
        // far.
        if (any.empty() && std::any_of(words.begin(), words.end(), holds))
            any = line;
        start = end + 1;
    }
    return std::string(any);
}

} // namespace corvane
