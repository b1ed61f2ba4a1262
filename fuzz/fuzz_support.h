// Shared pieces of the fuzz targets: a desktop that answers every box, and
// a feed that serves an input to a connection slot through a socket pair,
// so the readers under test run on the real slot code.
#pragma once

#include "platform/desktop.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::fuzz {

// Sets CORVANE_HOME to a fresh private directory once per process, so that
// the settings the readers look up never come from the user's own files.
void UseScratchHome();

// A directory of the scratch home for files a target writes; on tmpfs
// when /dev/shm is there, since atomic replacement syncs every write.
const std::string& ScratchDirectory();

// Writes `contents` as the whole of `path`; false when that failed.
bool WriteFile(const std::string& path, std::string_view contents);

// Every network input starts with two control bytes:
//   byte 0, low two bits: how the data ends: 0 the peer closes, 1 the user
//     presses End, 2 Abort, 3 the window goes; the other six bits: after how
//     many pieces that happens (0: once all of them were read);
//   byte 1: piece size; the reader gets one piece per network wait (0: all
//     of it at once).
// The rest is what the server sends.
inline constexpr size_t kControlBytes = 2;

class SlotFeed : public Desktop {
public:
    enum Ending { PeerCloses = 0, UserEnds = 1, UserAborts = 2, WindowGone = 3 };

    // Installs itself as the desktop and attaches the read end to a slot;
    // slot() is negative when the input is shorter than the control bytes.
    SlotFeed(const uint8_t* data, size_t size);
    ~SlotFeed() override;
    SlotFeed(const SlotFeed&) = delete;
    SlotFeed& operator=(const SlotFeed&) = delete;

    int slot() const { return slot_; }
    Ending ending() const { return ending_; }
    std::string_view payload() const { return payload_; }
    int boxes() const { return boxes_; }
    // What the reader sent to the server so far (it is read at every wait,
    // so that a sender never fills the socket).
    const std::string& Received();
    const std::string& lastBox() const { return lastBox_; }

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override;
    void Beep() override {}
    std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> IndexSearchDialog(const std::string&) override { return {}; }
    std::optional<DialogValues> RunDialog(const RuntimeDialog&) override { return {}; }
    int PopupMenu(int, int, const std::vector<PopupEntry>&) override { return 0; }
    bool NetworkWaitPass(int fd, short events) override;
    void DispatchPendingEvents() override {}
    bool ShowDocument(const DocumentToShow&) override { return false; }

private:
    std::string_view payload_;
    size_t sent_ = 0;
    size_t piece_ = 0;
    size_t pieces_ = 0;
    size_t endAfter_ = 0;
    Ending ending_ = PeerCloses;
    bool ended_ = false;
    int peer_ = -1;
    int slot_ = -1;
    int boxes_ = 0;
    std::string lastBox_;
    std::string received_;
    Desktop* previous_ = nullptr;
};

// Keeps a value alive so the optimiser cannot drop the code that made it.
void Consume(std::string_view bytes);
void Consume(long long value);

// Stops the run with a message when an invariant does not hold.
[[noreturn]] void Fail(const char* what);
inline void Check(bool condition, const char* what) {
    if (!condition)
        Fail(what);
}

} // namespace corvane::fuzz
