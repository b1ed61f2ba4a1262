// A stackful coroutine on the calling thread: a body that runs on a stack of
// its own until it suspends, and goes on where it stopped when resumed. The
// window runs each operation in one, so that an operation waiting on the
// network lets the window and every other operation go on, without threads
// and without the code between an operation and its socket knowing of it.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace corvane {

class Fiber {
public:
    // Address space reserved for a stack; pages are used only as touched.
    static constexpr size_t kStackBytes = 8u << 20;

    explicit Fiber(std::function<void()> body);
    // A fiber is destroyed finished or never started: a suspended body
    // would leave its stack's objects alive.
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Runs the body until it suspends or ends. Called from outside any
    // fiber; an exception that left the body is thrown here.
    void Resume();
    bool Finished() const { return finished_; }
    bool Started() const { return started_; }

    // The fiber running now, or nullptr on the thread's own stack.
    static Fiber* Current();
    // Back to the code that resumed the current fiber; returns when it is
    // resumed again. Must be called inside a fiber.
    static void Suspend();

private:
    struct Context;
    static void Entry(unsigned high, unsigned low);
    void SwitchIn();
    void SwitchOut();

    std::function<void()> body_;
    std::unique_ptr<Context> context_;
    bool started_ = false;
    bool finished_ = false;
    std::exception_ptr failure_;
};

} // namespace corvane
