/*
 * Acts as the program's desktop while the object lives: messages go to standard error, and Ctrl+C
 * or a long silence of the server aborts the busy transfers. A first Ctrl+C only sets a flag,
 * which the network waits and event passes pick up to mark the slots. The constructor and
 * destructor swap the desktop and the SIGINT action in and out, so nested objects must end in
 * reverse order.
 */
#include "app/console_desktop.h"

#include "net/connection_table.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>

namespace corvane {

namespace {

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    if (interrupted) {
        // Nothing has taken the first one yet: stop for real.
        signal(SIGINT, SIG_DFL);
        // SIGINT is blocked while its handler runs, so this one takes effect, with the default
        // action, once the handler returns.
        raise(SIGINT);
        return;
    }
    interrupted = 1;
}

} // namespace

ConsoleDesktop::ConsoleDesktop() : previous_(GetDesktop()) {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a poll under way wakes up
    sigaction(SIGINT, &action, &previousAction_);
    SetDesktop(this);
}

ConsoleDesktop::~ConsoleDesktop() {
    SetDesktop(previous_);
    sigaction(SIGINT, &previousAction_, nullptr);
}

BoxAnswer ConsoleDesktop::MessageBox(const std::string& text, const std::string& caption, BoxIcon,
                                     BoxButtons buttons) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    // Nobody is asked: the answer depends only on which buttons the box would have had.
    return SafeAnswer(buttons);
}

bool ConsoleDesktop::NetworkWaitPass(int fd, short events) {
    HandleInterrupt();
    const Clock::time_point start = Clock::now();
    pollfd p{fd, events, 0};
    // A negative fd makes this a plain pause. The 100 ms limit lets interrupts and silence be
    // checked about ten times a second.
    const int r = poll(&p, fd >= 0 ? 1 : 0, 100);
    // A signal that breaks off the poll is no failure; the HandleInterrupt call below deals with
    // it.
    if (r < 0 && errno != EINTR)
        return false;
    HandleInterrupt();
    CountSilence(fd, start, r > 0);
    return true;
}

void ConsoleDesktop::CountSilence(int fd, Clock::time_point waitStart, bool ready) {
    const Clock::time_point now = Clock::now();
    // Silence is a run of waits that found nothing on one connection; work
    // done between two waits means that something arrived.
    if (ready || fd != silentFd_ || waitStart - lastWaitEnd_ > std::chrono::milliseconds(50))
        silence_ = {};
    if (!ready)
        silence_ += now - waitStart;
    silentFd_ = fd;
    lastWaitEnd_ = now;
    if (silenceLimitSeconds <= 0 || silence_ < std::chrono::seconds(silenceLimitSeconds))
        return;
    std::fprintf(stderr,
                 "corvane: the server sent nothing for %d seconds; the transfer was stopped "
                 "(see --timeout)\n",
                 silenceLimitSeconds);
    std::fflush(stderr);
    // Starts the count afresh, so the next wait does not report the same silence again.
    silence_ = {};
    AbortBusySlots();
}

void ConsoleDesktop::DispatchPendingEvents() {
    HandleInterrupt();
}

void ConsoleDesktop::HandleInterrupt() {
    if (!interrupted)
        return;
    // Cleared before the slots are aborted, so a later Ctrl+C counts as a first one again.
    interrupted = 0;
    AbortBusySlots();
}

void ConsoleDesktop::AbortBusySlots() {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (GetSlotState(slot) != Idle)
            SetSlotState(slot, Aborted);
}

} // namespace corvane
