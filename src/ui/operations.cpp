/*
 * Keeps the unfinished fibers in a list that owns them and resumes them one at a time. Start runs
 * a new one at once up to its first suspension; later resumes are posted by Wake or made in rounds
 * by Drain. All go through ResumeNow, which erases a fiber once it has finished.
 */
#include "ui/operations.h"

#include "platform/desktop.h"
#include "platform/fiber.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace corvane {

namespace {

Operations* active = nullptr;

} // namespace

Operations::Operations() : previous_(active) {
    active = this;
}

Operations::~Operations() {
    if (active == this)
        active = previous_;
}

Operations* Operations::Active() {
    return active;
}

void Operations::Start(std::function<void()> body) {
    // Here the body runs on the caller's stack, so its exceptions go to the caller.
    if (Fiber::Current()) {
        body();
        return;
    }
    fibers_.push_back(std::make_unique<Fiber>(std::move(body)));
    ResumeNow(fibers_.back().get());
}

// The pointer serves only as a key until ResumeNow finds it in the list, so the fiber may end
// before the call arrives.
void Operations::Wake(Fiber* fiber) {
    QMetaObject::invokeMethod(
        this, [this, fiber] { ResumeNow(fiber); }, Qt::QueuedConnection);
}

void Operations::ResumeNow(Fiber* fiber) {
    auto it = std::find_if(fibers_.begin(), fibers_.end(),
                           [fiber](const std::unique_ptr<Fiber>& f) { return f.get() == fiber; });
    // A wake that arrives after its operation ended.
    if (it == fibers_.end())
        return;
    // Operations never resume one another: asked from inside one, the wake
    // waits for the event loop.
    if (Fiber::Current()) {
        Wake(fiber);
        return;
    }
    try {
        fiber->Resume();
    } catch (const std::exception& failure) {
        ShowInternalError(failure.what());
    }
    if (!fiber->Finished())
        return;
    fibers_.erase(it);
    if (fibers_.empty())
        emit AllEnded();
}

bool Operations::Drain(const std::function<void()>& beforeRound, int rounds) {
    for (int round = 0; round < rounds && !fibers_.empty(); ++round) {
        if (beforeRound)
            beforeRound();
        // ResumeNow erases finished fibers from the list, so the round walks a copy.
        std::vector<Fiber*> now;
        for (const std::unique_ptr<Fiber>& fiber : fibers_)
            now.push_back(fiber.get());
        for (Fiber* fiber : now)
            ResumeNow(fiber);
    }
    return fibers_.empty();
}

} // namespace corvane
