/*
 * Moves signal handling out of the handler, where very little may be called: the handler writes
 * one byte to a pipe, and a notifier on its read end runs the callback. The pipe and the pending
 * flag belong to the process, and a later object uses the same pipe again.
 */
#include "ui/window_app/exit_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace corvane {

namespace {

int signalPipe[2] = {-1, -1};
volatile sig_atomic_t pending = 0;

void OnExitSignal(int number) {
    if (pending) {
        // The first one has not been handled: stop for real.
        signal(number, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action strikes once
        // this returns.
        raise(number);
        return;
    }
    pending = 1;
    const char byte = static_cast<char>(number);
    ssize_t written = write(signalPipe[1], &byte, 1);
    (void)written;
}

} // namespace

ExitSignals::ExitSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pending = 0;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[16];
        while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (onSignal_)
            onSignal_();
        pending = 0;
    });
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGHUP, &action, &previousHangUp_);
}

ExitSignals::~ExitSignals() {
    // Without a pipe no handlers were installed, so there are none to put back.
    if (!notifier_)
        return;
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHangUp_, nullptr);
}

} // namespace corvane
