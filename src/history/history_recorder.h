// Writes the history off the window's thread: a worker with its own
// connection takes what the window hands it, in order. A store that fails
// is told once (TakeFailure) and everything after is dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace corvane {

class CGopherMenu;

// The text of a menu that is indexed: its names, one a line, up to the
// indexed limit (the menu's later lines are left out, unread).
std::string MenuIndexText(const CGopherMenu& menu);

class HistoryRecorder {
public:
    explicit HistoryRecorder(std::string path);
    // Writes what is still queued, then stops.
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    void Record(std::string url, std::string title, char kind, int64_t time);
    void Index(std::string url, std::string title, char kind, int64_t time, std::string text);
    // Clears the history once what came before is written.
    void Clear();
    // Returns once everything queued so far is written (or dropped).
    void Flush();
    // Why the history stopped, the first time it is asked; "" otherwise.
    std::string TakeFailure();

private:
    enum class Kind { Record, Index, Clear };
    struct Job {
        Kind kind;
        std::string url;
        std::string title;
        char itemKind = '1';
        int64_t time = 0;
        std::string text;
    };
    void Push(Job job);
    void Run();

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::string failure_;
    bool failureTaken_ = false;
    std::thread worker_; // last: started once the rest is ready
};

} // namespace corvane
