// SIGTERM and SIGHUP end the program as Exit does: the signal is turned
// into a call from the Qt event loop, where closing is safe.
#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace corvane {

class ExitSignals {
public:
    // From now until destruction, SIGTERM and SIGHUP call `onSignal` from the
    // event loop; a second signal while the first is handled ends the
    // program at once.
    explicit ExitSignals(std::function<void()> onSignal);
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousTerm_ {};
    struct sigaction previousHangUp_ {};
};

} // namespace corvane
