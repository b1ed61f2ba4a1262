#include "net/connection_table.h"

#include "platform/desktop.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

bool ClosingDown = false;

namespace {

struct Connection {
    int socket = -1;
    uint32_t bytesReceived = 0;
    uint16_t inUse = 0;
    char ReceiveBuffer[kReceiveBufferSize];
    int readPosition = -1; // -1: the buffer is empty
    int endPosition = 0;
};

struct SlotStatus {
    SlotState state = Idle;
    uint32_t receivedCount = 0;
    std::string displayName;
    std::string host;
    std::string port;
};

Connection table[kSlotCount];
SlotStatus status[kSlotCount];
SlotObserver* observer = nullptr;

// When window events were last dispatched; a transfer that never blocks
// still dispatches them every 100 ms so the window stays alive.
using Clock = std::chrono::steady_clock;
Clock::time_point lastDispatch;
constexpr auto kDispatchInterval = std::chrono::milliseconds(100);

enum FillResult { kFilled = 1, kEndOfData = 0, kNetworkError = -1, kStopped = -2 };

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

bool OpenSlot(int slot) {
    return ValidSlot(slot) && table[slot].socket >= 0;
}

bool StopRequested(int slot) {
    SlotState s = status[slot].state;
    return ClosingDown || s == Aborted || s == Ended;
}

// Lets pending window events run when the last dispatch is 100 ms old;
// false when the operation on `slot` must stop.
bool KeepWindowAlive(int slot) {
    Clock::time_point now = Clock::now();
    if (now - lastDispatch >= kDispatchInterval) {
        lastDispatch = now;
        if (Desktop* desktop = GetDesktop())
            desktop->DispatchPendingEvents();
    }
    return !StopRequested(slot);
}

// One pass of the network wait on the slot's socket for `events`.
bool WaitPass(int slot, int fd, short events, bool markWaiting) {
    if (ClosingDown)
        return false;
    Desktop* desktop = GetDesktop();
    if (!desktop)
        return false;
    if (markWaiting)
        SetSlotState(slot, Waiting);
    bool alive = desktop->NetworkWaitPass(fd, events);
    lastDispatch = Clock::now();
    if (!alive)
        return false;
    return !StopRequested(slot);
}

// Receives into `into` (the slot's empty receive buffer unless a reader
// takes a large run directly); the count received, or a FillResult <= 0.
int Receive(int slot, char* into, size_t size) {
    Connection& c = table[slot];
    for (;;) {
        if (!KeepWindowAlive(slot))
            return kStopped;
        ssize_t n = recv(c.socket, into, size, 0);
        if (n > 0) {
            c.bytesReceived += static_cast<uint32_t>(n);
            SetSlotState(slot, Receiving, c.bytesReceived);
            return static_cast<int>(n);
        }
        if (n == 0)
            return kEndOfData;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return kNetworkError;
        if (!WaitPass(slot, c.socket, POLLIN, true))
            return kStopped;
    }
}

// Refills the slot's empty receive buffer.
FillResult Fill(int slot) {
    Connection& c = table[slot];
    int n = Receive(slot, c.ReceiveBuffer, kReceiveBufferSize);
    if (n <= 0)
        return static_cast<FillResult>(n);
    c.readPosition = 0;
    c.endPosition = n;
    return kFilled;
}

void Advance(Connection& c, int count) {
    c.readPosition += count;
    if (c.readPosition >= c.endPosition)
        c.readPosition = -1;
}

// ReadLine and ReadField: up to `delimiter`, which is stored (keep) or
// replaced by the terminator.
int ReadDelimited(int slot, char* buffer, int size, char delimiter, bool keep, int stopResult) {
    if (!OpenSlot(slot) || !buffer || size <= 0)
        return -1;
    Connection& c = table[slot];
    int count = 1;
    while (count < size) {
        if (c.readPosition < 0) {
            FillResult r = Fill(slot);
            if (r == kEndOfData) {
                if (count == 1)
                    return 0;
                break;
            }
            if (r == kNetworkError)
                return -1;
            if (r == kStopped)
                return stopResult;
        }
        const char* from = c.ReceiveBuffer + c.readPosition;
        int take = std::min(c.endPosition - c.readPosition, size - count);
        const void* hit = std::memchr(from, delimiter, static_cast<size_t>(take));
        if (hit) {
            int n = static_cast<int>(static_cast<const char*>(hit) - from);
            std::memcpy(buffer + count - 1, from, static_cast<size_t>(n));
            count += n;
            Advance(c, n + 1);
            if (keep) {
                buffer[count - 1] = delimiter;
                buffer[count] = '\0';
            } else {
                buffer[count - 1] = '\0';
            }
            return count;
        }
        std::memcpy(buffer + count - 1, from, static_cast<size_t>(take));
        count += take;
        Advance(c, take);
    }
    buffer[count - 1] = '\0';
    return count;
}

int Fail(int slot, int code) {
    bool aborted = status[slot].state == Aborted;
    SetSlotState(slot, Idle);
    table[slot].inUse = 0;
    return aborted ? -7 : code;
}

enum ConnectResult { kConnected, kConnectFailed, kConnectStopped };

// A nonblocking connect; waits through the network wait (state Connecting),
// or blocks when there is no desktop to keep alive.
ConnectResult Connect(int slot, int fd, const sockaddr_in& address) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return kConnected;
    if (errno != EINPROGRESS && errno != EINTR)
        return kConnectFailed;
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        if (GetDesktop() || ClosingDown) {
            if (!WaitPass(slot, fd, POLLOUT, false))
                return kConnectStopped;
            if (poll(&p, 1, 0) <= 0)
                continue;
        } else if (poll(&p, 1, -1) <= 0) {
            continue;
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return kConnectFailed;
        return kConnected;
    }
}

} // namespace

int OpenConnection(const std::string& host, const std::string& displayName, uint16_t port,
                   uint16_t networkFlags) {
    int slot = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        if (table[i].inUse == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return -6;
    Connection& c = table[slot];
    // Taken at once: the connect wait may run a second open.
    c.inUse = 1;
    c.readPosition = -1;
    c.endPosition = 0;
    SetSlotPeer(slot, displayName, host, std::to_string(port));
    SetSlotState(slot, Resolving);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        std::optional<uint32_t> found = LookUpHost(host, networkFlags);
        if (!found)
            return Fail(slot, -2);
        address.sin_addr.s_addr = *found;
    }
    address.sin_port = htons(port);

    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Fail(slot, -3);
    linger noLinger{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    int fileFlags = fcntl(fd, F_GETFL);
    if (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags | O_NONBLOCK) < 0) {
        close(fd);
        return Fail(slot, -5);
    }
    SetSlotState(slot, Connecting);
    ConnectResult connected = Connect(slot, fd, address);
    if (connected != kConnected) {
        close(fd);
        int code = Fail(slot, -4);
        return connected == kConnectStopped ? -7 : code;
    }
    c.socket = fd;
    c.bytesReceived = 0;
    return slot;
}

int AttachConnectionForTesting(int fd, const std::string& displayName) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Connection& c = table[slot];
        if (c.inUse != 0)
            continue;
        int fileFlags = fcntl(fd, F_GETFL);
        if (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags | O_NONBLOCK) < 0)
            return -5;
        c.inUse = 1;
        c.readPosition = -1;
        c.endPosition = 0;
        c.socket = fd;
        c.bytesReceived = 0;
        SetSlotPeer(slot, displayName, "attached", "0");
        return slot;
    }
    return -6;
}

const std::string& ConnectFailureText(int code, const std::string& host, uint16_t port) {
    static std::string text;
    text = "Cannot establish a network connection";
    switch (code) {
    case -6:
        text += "\n(Max number of connections in use)";
        break;
    case -5:
        text += "\n(could not set socket to nonblocking mode)";
        break;
    case -4:
        text += "\n(could not connect to remote computer '" + host + "'";
        if (port != 0)
            text += " at port " + std::to_string(port);
        text += ")";
        break;
    case -3:
        text += "\n(because socket failed)";
        break;
    case -2:
        text += "\n(could not identify the remote host computer '" + host + "')";
        break;
    default:
        break;
    }
    return text;
}

void CloseConnection(int slot) {
    if (!ValidSlot(slot))
        return;
    Connection& c = table[slot];
    if (c.socket >= 0)
        close(c.socket);
    c.socket = -1;
    c.readPosition = -1;
    c.endPosition = 0;
    SetSlotState(slot, Idle);
    c.inUse = 0;
}

size_t SendBytes(int slot, const char* data, size_t length) {
    if (!OpenSlot(slot) || (!data && length > 0))
        return 0;
    Connection& c = table[slot];
    size_t sent = 0;
    while (sent < length) {
        if (!KeepWindowAlive(slot))
            break;
        ssize_t n = send(c.socket, data + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        if (!WaitPass(slot, c.socket, POLLOUT, true))
            break;
    }
    return sent;
}

int SendString(int slot, const std::string& text) {
    return SendBytes(slot, text.data(), text.size()) == text.size() ? 0 : -1;
}

int ReadLine(int slot, char* buffer, int size) {
    return ReadDelimited(slot, buffer, size, '\n', true, -2);
}

int ReadField(int slot, char* buffer, int size) {
    return ReadDelimited(slot, buffer, size, '\t', false, -1);
}

int ReadBytes(int slot, char* buffer, int count) {
    if (!OpenSlot(slot) || (!buffer && count > 0))
        return -1;
    Connection& c = table[slot];
    int stored = 0;
    while (stored < count) {
        if (c.readPosition < 0 && count - stored >= static_cast<int>(kReceiveBufferSize)) {
            // A run at least a buffer long goes straight to the caller.
            int n = Receive(slot, buffer + stored, static_cast<size_t>(count - stored));
            if (n == kEndOfData)
                return stored;
            // Bytes already stored are handed out before the error or stop,
            // which the next call reports: End keeps everything received.
            if (n < 0)
                return stored > 0 ? stored : -1;
            stored += n;
            continue;
        }
        if (c.readPosition < 0) {
            FillResult r = Fill(slot);
            if (r == kEndOfData)
                return stored;
            if (r != kFilled)
                return stored > 0 ? stored : -1;
        }
        int take = std::min(c.endPosition - c.readPosition, count - stored);
        std::memcpy(buffer + stored, c.ReceiveBuffer + c.readPosition, static_cast<size_t>(take));
        stored += take;
        Advance(c, take);
    }
    return stored;
}

int ReadUntil(int slot, char* buffer, int size, char stop) {
    if (!buffer || size <= 0)
        return -1;
    int count = 1;
    while (count < size) {
        char byte = 0;
        int r = ReadBytes(slot, &byte, 1);
        if (r == 0) {
            if (count == 1)
                return 0;
            break;
        }
        if (r != 1)
            return -1;
        if (byte == stop) {
            buffer[count - 1] = '\0';
            return count;
        }
        buffer[count - 1] = byte;
        ++count;
    }
    buffer[count - 1] = '\0';
    return count;
}

int PeekReceived(int slot, const char** data) {
    if (!OpenSlot(slot) || !data)
        return -1;
    Connection& c = table[slot];
    if (c.readPosition < 0) {
        FillResult r = Fill(slot);
        if (r != kFilled)
            return r;
    }
    *data = c.ReceiveBuffer + c.readPosition;
    return c.endPosition - c.readPosition;
}

void ConsumeReceived(int slot, size_t count) {
    if (!OpenSlot(slot) || table[slot].readPosition < 0 || count == 0)
        return;
    Connection& c = table[slot];
    Advance(c,
            static_cast<int>(std::min(count, static_cast<size_t>(c.endPosition - c.readPosition))));
}

bool WaitForNetwork(int slot) {
    if (!ValidSlot(slot))
        return false;
    return WaitPass(slot, table[slot].socket, POLLIN, true);
}

bool IsAborted(int slot) {
    return GetSlotState(slot) == Aborted;
}

void SetSlotState(int slot, SlotState state, uint32_t count) {
    if (ClosingDown && (state == Resolving || state == Connecting))
        state = Aborted;
    if (!ValidSlot(slot))
        return;
    SlotStatus& s = status[slot];
    SlotState before = s.state;
    if (state == before && state != Receiving)
        return;
    if ((before == Aborted || before == Ended) && state != Idle)
        return;
    s.state = state;
    if (state == Receiving)
        s.receivedCount = count;
    if (state == Idle) {
        s.displayName.clear();
        s.host.clear();
        s.port.clear();
    }
    if (observer)
        observer->OnSlotChanged(slot, before, state);
}

void SetSlotPeer(int slot, const std::string& displayName, const std::string& host,
                 const std::string& port) {
    if (!ValidSlot(slot))
        return;
    SlotStatus& s = status[slot];
    s.displayName = displayName;
    s.host = host;
    s.port = port;
    if (observer)
        observer->OnSlotChanged(slot, s.state, s.state);
}

void SetSlotObserver(SlotObserver* newObserver) {
    observer = newObserver;
}

SlotState GetSlotState(int slot) {
    return ValidSlot(slot) ? status[slot].state : Idle;
}

SlotInfo GetSlotInfo(int slot) {
    SlotInfo info;
    if (!ValidSlot(slot))
        return info;
    const SlotStatus& s = status[slot];
    info.state = s.state;
    info.receivedCount = s.receivedCount;
    info.displayName = s.displayName;
    info.host = s.host;
    info.port = s.port;
    return info;
}

} // namespace corvane
