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
    return SafeAnswer(buttons);
}

bool ConsoleDesktop::NetworkWaitPass(int fd, short events) {
    HandleInterrupt();
    pollfd p{fd, events, 0};
    if (poll(&p, fd >= 0 ? 1 : 0, 100) < 0 && errno != EINTR)
        return false;
    HandleInterrupt();
    return true;
}

void ConsoleDesktop::DispatchPendingEvents() {
    HandleInterrupt();
}

bool ConsoleDesktop::ShowDocument(const DocumentToShow& document) {
    if (documentViewer)
        return documentViewer(document);
    MessageBox("The document cannot be shown here:\n" + document.title, kSorryCaption,
               BoxIcon::Warning, BoxButtons::Ok);
    return false;
}

void ConsoleDesktop::HandleInterrupt() {
    if (!interrupted)
        return;
    interrupted = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (GetSlotState(slot) != Idle)
            SetSlotState(slot, Aborted);
}

} // namespace corvane
