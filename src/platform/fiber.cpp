#include "platform/fiber.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_FIBER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_FIBER_ASAN 1
#endif

#ifdef CORVANE_FIBER_ASAN
extern "C" {
void __sanitizer_start_switch_fiber(void** fakeStackSave, const void* bottom, size_t size);
void __sanitizer_finish_switch_fiber(void* fakeStackSave, const void** bottomOld, size_t* sizeOld);
void __asan_unpoison_memory_region(const volatile void* addr, size_t size);
}
#endif

namespace corvane {

namespace {

thread_local Fiber* current = nullptr;

// AddressSanitizer must be told of every change of stack, or it takes the
// other stack's frames for overflows.
void StartSwitch([[maybe_unused]] void** fakeStackSave, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] size_t size) {
#ifdef CORVANE_FIBER_ASAN
    __sanitizer_start_switch_fiber(fakeStackSave, bottom, size);
#endif
}

void FinishSwitch([[maybe_unused]] void* fakeStackSave, [[maybe_unused]] const void** bottomOld,
                  [[maybe_unused]] size_t* sizeOld) {
#ifdef CORVANE_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fakeStackSave, bottomOld, sizeOld);
#endif
}

} // namespace

struct Fiber::Context {
    ucontext_t fiber{};
    ucontext_t caller{};
    char* mapping = nullptr; // the guard page, then the stack
    size_t mapped = 0;
    void* callerFakeStack = nullptr;
    void* fiberFakeStack = nullptr;
    const void* callerBottom = nullptr;
    size_t callerSize = 0;

    char* StackBottom() const { return mapping + GuardBytes(); }
    static size_t GuardBytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

    ~Context() {
        if (!mapping)
            return;
#ifdef CORVANE_FIBER_ASAN
        // The stack's shadow keeps the red zones of its frames; a thread
        // stack mapped at the same address later would be reported as
        // overflowing them.
        __asan_unpoison_memory_region(mapping, mapped);
#endif
        munmap(mapping, mapped);
    }
};

Fiber::Fiber(std::function<void()> body)
    : body_(std::move(body)), context_(std::make_unique<Context>()) {}

Fiber::~Fiber() {
    if (started_ && !finished_) {
        // Nothing can run on that stack again; what it holds is lost.
        std::fputs("corvane: internal error: an operation was dropped while suspended\n", stderr);
        context_->mapping = nullptr;
    }
}

Fiber* Fiber::Current() {
    return current;
}

void Fiber::Entry(unsigned high, unsigned low) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): makecontext passes only ints.
    auto* self = reinterpret_cast<Fiber*>((static_cast<uintptr_t>(high) << 32) | low);
    Context& c = *self->context_;
    FinishSwitch(nullptr, &c.callerBottom, &c.callerSize);
    try {
        self->body_();
    } catch (...) {
        self->failure_ = std::current_exception();
    }
    self->finished_ = true;
    current = nullptr;
    // The fake stack of a fiber that never comes back is freed (nullptr).
    StartSwitch(nullptr, c.callerBottom, c.callerSize);
    swapcontext(&c.fiber, &c.caller);
}

void Fiber::Resume() {
    if (current)
        throw std::logic_error("an operation resumed another");
    if (finished_)
        return;
    Context& c = *context_;
    if (!started_) {
        const size_t guard = Context::GuardBytes();
        c.mapped = kStackBytes + guard;
        void* mapping = mmap(nullptr, c.mapped, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        c.mapping = static_cast<char*>(mapping);
        // An overflow meets a page that faults instead of the next mapping.
        mprotect(c.mapping, guard, PROT_NONE);
        getcontext(&c.fiber);
        c.fiber.uc_stack.ss_sp = c.StackBottom();
        c.fiber.uc_stack.ss_size = kStackBytes;
        c.fiber.uc_link = nullptr;
        const auto address = reinterpret_cast<uintptr_t>(this);
        makecontext(&c.fiber, reinterpret_cast<void (*)()>(&Fiber::Entry), 2,
                    static_cast<unsigned>(address >> 32), static_cast<unsigned>(address));
        started_ = true;
    }
    SwitchIn();
    if (finished_ && failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void Fiber::SwitchIn() {
    Context& c = *context_;
    current = this;
    StartSwitch(&c.callerFakeStack, c.StackBottom(), kStackBytes);
    swapcontext(&c.caller, &c.fiber);
    FinishSwitch(c.callerFakeStack, nullptr, nullptr);
    current = nullptr;
}

void Fiber::Suspend() {
    Fiber* self = current;
    if (!self)
        throw std::logic_error("suspended outside an operation");
    self->SwitchOut();
}

void Fiber::SwitchOut() {
    Context& c = *context_;
    current = nullptr;
    StartSwitch(&c.fiberFakeStack, c.callerBottom, c.callerSize);
    swapcontext(&c.fiber, &c.caller);
    FinishSwitch(c.fiberFakeStack, &c.callerBottom, &c.callerSize);
    current = this;
}

} // namespace corvane
