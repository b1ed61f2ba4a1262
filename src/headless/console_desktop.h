// The desktop of the headless modes: boxes go to stderr as "caption: text"
// (control characters escaped),
// questions get their safe answer, dialogs are cancelled, and the network
// wait is a poll of at most 100 ms. Ctrl-C, SIGTERM, SIGHUP and SIGPIPE
// mark every busy slot Aborted, and every one that gets busy after; a second
// signal before the first was seen ends the program. A connection that stays
// silent for the silence limit is stopped the same way, with a word.
#pragma once

#include "platform/desktop.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

// Server text made safe for a terminal: C0 controls, DEL and C1 controls
// (raw bytes 0x80-0x9F outside UTF-8 sequences, and U+0080-U+009F written
// in UTF-8) become "\xHH" escapes, one per byte, so no server can move the
// cursor, retitle the terminal or write the clipboard. Tab and line feed
// stay when `keepLayout` is set.
std::string EscapeTerminalControls(std::string_view text, bool keepLayout);

class ConsoleDesktop : public Desktop {
public:
    ConsoleDesktop();
    ~ConsoleDesktop() override;
    ConsoleDesktop(const ConsoleDesktop&) = delete;
    ConsoleDesktop& operator=(const ConsoleDesktop&) = delete;

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override;
    void Beep() override {}
    std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> IndexSearchDialog(const std::string&) override { return {}; }
    std::optional<DialogValues> RunDialog(const RuntimeDialog&) override { return {}; }
    int PopupMenu(int, int, const std::vector<PopupEntry>&) override { return 0; }
    bool NetworkWaitPass(int fd, short events) override;
    void DispatchPendingEvents() override;
    // Through `documentViewer` when one is set (--open sets one that opens
    // the program's own windows); otherwise a box says it cannot be shown.
    bool ShowDocument(const DocumentToShow& document) override;

    std::function<bool(const DocumentToShow&)> documentViewer;

    // Seconds a connection may send nothing before it is stopped; 0: never.
    static inline int silenceLimitSeconds = 120;

    // The first signal that asked the program to end since the desktop was
    // made; 0 when none came.
    static int EndingSignal();

private:
    using Clock = std::chrono::steady_clock;

    static constexpr size_t kEndingSignalCount = 4;

    // Turns a signal into Aborted for every busy slot.
    void HandleInterrupt();
    // Counts a wait that found nothing; stops the transfer at the limit.
    void CountSilence(int fd, Clock::time_point waitStart, bool ready);

    Desktop* previous_;
    int silentFd_ = -1;
    Clock::duration silence_{};
    Clock::time_point lastWaitEnd_{};
    struct sigaction previousActions_[kEndingSignalCount] {};
};

} // namespace corvane
