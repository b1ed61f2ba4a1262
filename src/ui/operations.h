// The window's operations under way: each runs in a fiber of its own on the
// window's thread, suspends at every network wait and dialog, and is
// resumed from the window's event loop, so no operation holds up another.
#pragma once

#include <QObject>

#include <functional>
#include <list>
#include <memory>

namespace corvane {

class Fiber;

class Operations : public QObject {
    Q_OBJECT
public:
    Operations();
    ~Operations() override;

    // The operations of the window now, or nullptr: waits and dialogs in a
    // fiber ask it to resume them.
    static Operations* Active();

    // Runs `body` as a new operation until its first wait (inside an
    // operation already, it simply runs). An exception that leaves the
    // body is told as an internal error.
    void Start(std::function<void()> body);
    // Resumes `fiber` from the event loop soon; nothing when it has ended.
    void Wake(Fiber* fiber);
    int Running() const { return static_cast<int>(fibers_.size()); }
    // Resumes every operation until all have ended, for at most `rounds`
    // rounds; `beforeRound` ends their waits. False when some remain.
    bool Drain(const std::function<void()>& beforeRound, int rounds);

signals:
    // The last operation under way has ended.
    void AllEnded();

private:
    void ResumeNow(Fiber* fiber);

    std::list<std::unique_ptr<Fiber>> fibers_;
    Operations* previous_ = nullptr;
};

} // namespace corvane
