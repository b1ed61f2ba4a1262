/*
 * Plays the server and the user for the code under test, and keeps a run's files in a scratch
 * directory of its own. SlotFeed puts one end of a socket pair into a connection slot and holds
 * the other. Data moves only when a reader waits: each NetworkWaitPass sends one piece or brings
 * about the chosen ending. The feed is also the current desktop for its lifetime, so feeds must be
 * destroyed in the reverse order of their making.
 */
#include "fuzz_support.h"

#include "net/connection_table.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::fuzz {

namespace {

// The scratch directory of this process once made; a plain array, so that
// removing it needs nothing that may already be torn down at exit.
char scratchPath[64];

// Runs at exit and from Fail; clearing the path makes a second call do nothing.
void RemoveScratch() {
    if (scratchPath[0] == '\0')
        return;
    std::error_code ignored;
    std::filesystem::remove_all(scratchPath, ignored);
    scratchPath[0] = '\0';
}

constexpr std::string_view kScratchPrefix = "corvane-fuzz-";

// Removes the scratch directories of runs that ended without removing their
// own (a crash or a time-out ends a run at once); each name holds the
// process id of its run.
void RemoveLeftovers(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix))
            continue;
        // The number stops at the dash after it: "corvane-fuzz-1234-abcdef" gives 1234.
        const long pid = std::strtol(name.c_str() + kScratchPrefix.size(), nullptr, 10);
        // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; a live
        // process of another user gives EPERM, and its directory stays. Zero and negative ids
        // would address process groups.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

std::string MakeScratch() {
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    RemoveLeftovers(base);
    // mkdtemp replaces the six X in place, so path holds the real name afterwards.
    std::string path =
        base + "/" + std::string(kScratchPrefix) + std::to_string(getpid()) + "-XXXXXX";
    if (path.size() >= sizeof scratchPath || !mkdtemp(path.data()))
        Fail("cannot make a scratch directory");
    path.copy(scratchPath, path.size());
    scratchPath[path.size()] = '\0';
    std::atexit(RemoveScratch);
    return path;
}

volatile unsigned long long sink;

} // namespace

const std::string& ScratchDirectory() {
    static const std::string path = MakeScratch();
    return path;
}

void UseScratchHome() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::string home = ScratchDirectory() + "/home";
    mkdir(home.c_str(), 0700);
    setenv("CORVANE_HOME", home.c_str(), 1);
}

// The desktop is installed before the size check, since the destructor puts the previous one back
// for short inputs too.
SlotFeed::SlotFeed(const uint8_t* data, size_t size) : previous_(GetDesktop()) {
    SetDesktop(this);
    if (size < kControlBytes)
        return;
    // For example, 13 gives ending 1 (UserEnds) after 3 pieces.
    ending_ = static_cast<Ending>(data[0] & 3);
    endAfter_ = data[0] >> 2;
    piece_ = data[1];
    payload_ =
        std::string_view(reinterpret_cast<const char*>(data) + kControlBytes, size - kControlBytes);
    if (piece_ == 0)
        piece_ = payload_.size();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
        Fail("socketpair failed");
    peer_ = pair[1];
    int big = 1 << 20;
    setsockopt(peer_, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    slot_ = AttachConnectionForTesting(pair[0], "fuzz");
    if (slot_ < 0) {
        close(pair[0]);
        Fail("no free slot");
    }
}

// The desktop goes back last, so closing the slot still finds this feed installed.
SlotFeed::~SlotFeed() {
    if (slot_ >= 0)
        CloseConnection(slot_);
    if (peer_ >= 0)
        close(peer_);
    SetDesktop(previous_);
}

BoxAnswer SlotFeed::MessageBox(const std::string& text, const std::string& caption, BoxIcon,
                               BoxButtons) {
    ++boxes_;
    lastBox_ = caption + ": " + text;
    return BoxAnswer::Ok;
}

const std::string& SlotFeed::Received() {
    char buffer[4096];
    ssize_t n;
    while (peer_ >= 0 && (n = recv(peer_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        received_.append(buffer, static_cast<size_t>(n));
    return received_;
}

// True lets the reader try again, false stops its wait. With ten bytes, a piece size of 4 and
// endAfter_ 0, the passes send 4, 4 and 2 bytes and the fourth ends the data; with endAfter_ 2 the
// third pass does, and two bytes stay unsent.
bool SlotFeed::NetworkWaitPass(int, short events) {
    Received();
    // A sender waits for room: the server has read everything meanwhile.
    if (events & POLLOUT)
        return true;
    if (ended_)
        return false; // a reader that waits again after the end: stop it
    if (sent_ < payload_.size() && (endAfter_ == 0 || pieces_ < endAfter_)) {
        const size_t want = std::min(piece_, payload_.size() - sent_);
        // A full socket sends nothing and counts no piece, so the same bytes are tried at the next
        // wait. After a short send the next piece starts where it stopped.
        ssize_t n = send(peer_, payload_.data() + sent_, want, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            Fail("feeding the slot failed");
        if (n > 0) {
            sent_ += static_cast<size_t>(n);
            ++pieces_;
        }
        return true;
    }
    ended_ = true;
    switch (ending_) {
    case PeerCloses:
        // Closes only the sending side: the reader gets the queued bytes before the end of data,
        // and Received can still collect what it sends.
        shutdown(peer_, SHUT_WR);
        return true;
    case UserEnds:
        SetSlotState(slot_, Ended);
        return true;
    case UserAborts:
        SetSlotState(slot_, Aborted);
        return true;
    case WindowGone:
        return false;
    }
    return false;
}

void Consume(std::string_view bytes) {
    unsigned long long h = sink;
    for (unsigned char c : bytes)
        h = h * 131 + c;
    sink = h;
}

void Consume(long long value) {
    sink = sink * 31 + static_cast<unsigned long long>(value);
}

// abort skips the atexit handlers, so the scratch directory is removed here first.
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    RemoveScratch();
    std::abort();
}

bool WriteFile(const std::string& path, std::string_view contents) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // fclose comes first in the return so that the file is closed even after a short write; its
    // own failure, such as a failed flush, counts too.
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace corvane::fuzz
