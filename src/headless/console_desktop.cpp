#include "headless/console_desktop.h"

#include "net/connection_table.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <poll.h>

namespace corvane {

namespace {

// The signals that end a headless mode: each stops the transfers as Ctrl-C
// does, so that what they leave behind is cleaned up.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// A signal not yet taken by a wait; the first signal of the run.
volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t endingSignal = 0;

void OnEndingSignal(int number) {
    if (interrupted) {
        // Nothing has taken the first one yet: stop for real.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    interrupted = 1;
    if (!endingSignal)
        endingSignal = number;
}

void AppendByteEscape(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

// The length of the valid UTF-8 sequence of two or more bytes at `at`, or 0.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string EscapeTerminalControls(std::string_view text, bool keepLayout) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            const bool layout = keepLayout && (c == '\t' || c == '\n');
            if ((c < 0x20 && !layout) || c == 0x7F)
                AppendByteEscape(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // A byte outside UTF-8: a C1 control on an 8-bit terminal.
            if (c <= 0x9F)
                AppendByteEscape(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        for (size_t k = 0; k < length; ++k) {
            if (c1)
                AppendByteEscape(out, static_cast<unsigned char>(text[i + k]));
            else
                out += text[i + k];
        }
        i += length;
    }
    return out;
}

ConsoleDesktop::ConsoleDesktop() : previous_(GetDesktop()) {
    static_assert(std::size(kEndingSignals) == kEndingSignalCount);
    interrupted = 0;
    endingSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a poll under way wakes up
    for (size_t i = 0; i < kEndingSignalCount; ++i)
        sigaction(kEndingSignals[i], &action, &previousActions_[i]);
    SetDesktop(this);
}

ConsoleDesktop::~ConsoleDesktop() {
    SetDesktop(previous_);
    for (size_t i = 0; i < kEndingSignalCount; ++i)
        sigaction(kEndingSignals[i], &previousActions_[i], nullptr);
}

int ConsoleDesktop::EndingSignal() {
    return endingSignal;
}

BoxAnswer ConsoleDesktop::MessageBox(const std::string& text, const std::string& caption, BoxIcon,
                                     BoxButtons buttons) {
    const std::string line =
        EscapeTerminalControls(caption, true) + ": " + EscapeTerminalControls(text, true) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return SafeAnswer(buttons);
}

bool ConsoleDesktop::NetworkWaitPass(int fd, short events) {
    HandleInterrupt();
    const Clock::time_point start = Clock::now();
    pollfd p{fd, events, 0};
    const int r = poll(&p, fd >= 0 ? 1 : 0, 100);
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
    silence_ = {};
    AbortBusySlots();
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
    // Once a signal came, every transfer stops, also one that starts later.
    if (!interrupted && !endingSignal)
        return;
    interrupted = 0;
    AbortBusySlots();
}

} // namespace corvane
