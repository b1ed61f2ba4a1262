/*
 * Moves history writes from the calling thread to one worker. Each request becomes a job queued
 * under the mutex; the worker takes jobs from the front, so they reach the store in the order
 * queued, and runs each with the mutex released. The first failed job leaves its reason in
 * failure_, which empties the queue and makes Push drop whatever follows.
 */
#include "history/history_recorder.h"

#include "history/history_store.h"
#include "items/gopher_menu.h"

#include <optional>

namespace corvane {

std::string MenuIndexText(const CGopherMenu& menu) {
    std::string text;
    const size_t count = static_cast<size_t>(menu.Count());
    for (size_t i = 0; i < count; ++i) {
        const std::string_view name = menu.items.FieldsAt(i).displayName;
        // The 1 is the line feed, so the text stays within the limit. The first name that does not
        // fit ends the loop, even if a shorter one follows.
        if (text.size() + name.size() + 1 > kIndexedTextLimit)
            break;
        text.append(name);
        text += '\n';
    }
    return text;
}

HistoryRecorder::HistoryRecorder(std::string path)
    : path_(std::move(path)), worker_([this] { Run(); }) {}

HistoryRecorder::~HistoryRecorder() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void HistoryRecorder::Push(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!failure_.empty())
            return; // the history is off for this run
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HistoryRecorder::Record(std::string url, std::string title, char kind, int64_t time) {
    Push({Kind::Record, std::move(url), std::move(title), kind, time, {}});
}

void HistoryRecorder::Index(std::string url, std::string title, char kind, int64_t time,
                            std::string text) {
    Push({Kind::Index, std::move(url), std::move(title), kind, time, std::move(text)});
}

void HistoryRecorder::Clear() {
    Push({Kind::Clear, {}, {}, '1', 0, {}});
}

void HistoryRecorder::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: a job leaves it before it is written, and busy_ covers that
    // gap.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::string HistoryRecorder::TakeFailure() {
    std::lock_guard lock(mutex_);
    if (failure_.empty() || failureTaken_)
        return "";
    failureTaken_ = true;
    return failure_;
}

void HistoryRecorder::Run() {
    // Opened here, so the connection is this thread's, and only once there
    // is something to write: a window starting up never waits on it.
    std::optional<HistoryStore> store;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            idle_.notify_all();
            if (stopping_)
                return;
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Released during the database work, so Push never waits on the disk.
        lock.unlock();
        if (!store)
            store.emplace(path_);
        bool ok = false;
        switch (job.kind) {
        case Kind::Record:
            ok = store->Record(job.url, job.title, job.itemKind, job.time);
            break;
        case Kind::Index:
            ok = store->Index(job.url, job.title, job.itemKind, job.time, job.text);
            break;
        case Kind::Clear:
            ok = store->Clear();
            break;
        }
        lock.lock();
        busy_ = false;
        if (!ok && failure_.empty()) {
            failure_ = store->Failure();
            // Jobs queued while this one ran go too; the empty queue then releases a waiting
            // Flush.
            jobs_.clear();
        }
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace corvane
