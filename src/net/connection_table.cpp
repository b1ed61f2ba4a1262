/*
 * Keeps a fixed table of TCP connections, plain or TLS, and makes nonblocking sockets behave like
 * blocking calls for the caller. An open takes a free slot, resolves the host, races connects to
 * its addresses and may secure the winner; the slot number then goes to the send and read
 * functions until CloseConnection frees it. When a transfer's socket is not ready, control goes to
 * the desktop's wait, after which a stop on the slot is noticed. `table` holds the transport side
 * and `status` what an observer can learn, both indexed by slot.
 */
#include "net/connection_table.h"

#include "net/certificate_trust.h"
#include "net/known_hosts.h"
#include "net/tls_session.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace corvane {

bool ClosingDown = false;

namespace {

// A slot is marked in two steps: `inUse` goes up when an open begins, `socket` is set only once
// the open has succeeded. In between the slot is taken but OpenSlot is false, so sends and reads
// on it are turned away.
struct Connection {
    int socket = -1;
    uint32_t bytesReceived = 0;
    uint16_t inUse = 0;
    char ReceiveBuffer[kReceiveBufferSize];
    int readPosition = -1; // -1: the buffer is empty
    // Unread bytes run from readPosition up to, but not including, endPosition, which means
    // nothing while readPosition is -1.
    int endPosition = 0;
    uint64_t openOrder = 0; // when the slot was taken, counted over all slots
    // Null on a plain connection; the receive and send loops choose their path by it.
    std::unique_ptr<TlsSession> tls;
};

// Changes go through SetSlotState and SetSlotPeer, which tell the observer, except for the
// security fields that OpenConnection and Secure write directly.
struct SlotStatus {
    SlotState state = Idle;
    uint32_t receivedCount = 0;
    std::string displayName;
    std::string host;
    std::string port;
    bool secure = false;
    bool fellToPlain = false;
    std::string fingerprint;
};

Connection table[kSlotCount];
SlotStatus status[kSlotCount];
uint64_t slotsTaken = 0;
SlotObserver* observer = nullptr;
std::string handshakeFailure; // why the last handshake failed

// When window events were last dispatched; a transfer that never blocks
// still lets the window (and the other transfers) run this often, so a key
// press reaches the screen at once.
using Clock = std::chrono::steady_clock;
Clock::time_point lastDispatch;
// Ten milliseconds allow about 100 dispatches a second during a transfer that never has to wait.
constexpr auto kDispatchInterval = std::chrono::milliseconds(10);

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
        // Stamped before the dispatch, so a transfer run by one of those events does not find the
        // interval already over and dispatch again at once.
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
    // Without a desktop there is nothing to wait with, so this counts as a stop; the connect and
    // handshake code polls by itself in that case.
    if (!desktop)
        return false;
    // Connects and handshakes pass false, so that the slot keeps showing Connecting or Securing.
    if (markWaiting)
        SetSlotState(slot, Waiting);
    bool alive = desktop->NetworkWaitPass(fd, events);
    // The wait counts as a dispatch, so KeepWindowAlive does not follow it with another straight
    // away.
    lastDispatch = Clock::now();
    if (!alive)
        return false;
    return !StopRequested(slot);
}

// Receives into `into` (the slot's empty receive buffer unless a reader
// takes a large run directly); the count received, or ToInt of a ReadResult.
int Receive(int slot, char* into, size_t size) {
    Connection& c = table[slot];
    for (;;) {
        if (!KeepWindowAlive(slot))
            return ToInt(ReadResult::Stopped);
        if (c.tls) {
            size_t got = 0;
            const TlsStep step = c.tls->Read(into, size, got);
            // Looked at before `step`, so bytes that arrive together with Closed or Failed are
            // delivered first.
            if (got > 0) {
                c.bytesReceived += static_cast<uint32_t>(got);
                SetSlotState(slot, Receiving, c.bytesReceived);
                return static_cast<int>(got);
            }
            if (step == TlsStep::Closed)
                return ToInt(ReadResult::EndOfData);
            if (step == TlsStep::Failed)
                return ToInt(ReadResult::Error);
            // A TLS read can need the socket to be writable, since the protocol has messages of
            // its own to send, so the step chooses the event to wait for.
            if (!WaitPass(slot, c.socket, step == TlsStep::WantWrite ? POLLOUT : POLLIN, true))
                return ToInt(ReadResult::Stopped);
            continue;
        }
        ssize_t n = recv(c.socket, into, size, 0);
        if (n > 0) {
            c.bytesReceived += static_cast<uint32_t>(n);
            SetSlotState(slot, Receiving, c.bytesReceived);
            return static_cast<int>(n);
        }
        // recv gives 0 when the peer has closed its sending side; a connection that is merely
        // quiet gives EAGAIN instead.
        if (n == 0)
            return ToInt(ReadResult::EndOfData);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ToInt(ReadResult::Error);
        if (!WaitPass(slot, c.socket, POLLIN, true))
            return ToInt(ReadResult::Stopped);
    }
}

// Refills the slot's empty receive buffer; the result as Receive's.
int Fill(int slot) {
    Connection& c = table[slot];
    const int n = Receive(slot, c.ReceiveBuffer, kReceiveBufferSize);
    // On an end, error or stop the positions stay as they were, which leaves the buffer marked
    // empty.
    if (n > 0) {
        c.readPosition = 0;
        c.endPosition = n;
    }
    return n;
}

// Going back to -1 once everything is consumed is what makes the next read call Fill. With unread
// bytes from 3 up to 8, a count of 5 empties the buffer, while a count of 4 leaves one byte at 7.
void Advance(Connection& c, int count) {
    c.readPosition += count;
    if (c.readPosition >= c.endPosition)
        c.readPosition = -1;
}

// ReadLine and ReadField: up to `delimiter`, which is stored (keep) or
// replaced by the terminator.
int ReadDelimited(int slot, char* buffer, int size, char delimiter, bool keep,
                  ReadResult stopResult) {
    if (!OpenSlot(slot) || !buffer || size <= 0)
        return ToInt(ReadResult::Error);
    Connection& c = table[slot];
    // `count` is the bytes stored plus one for the terminator, so a buffer of 8 takes at most 7
    // bytes. A last piece "ab" without its delimiter gives 3; a kept line of "ab" and a newline
    // also gives 3, because the newline takes the place counted for the terminator.
    int count = 1;
    while (count < size) {
        if (c.readPosition < 0) {
            const int r = Fill(slot);
            if (r == ToInt(ReadResult::EndOfData)) {
                // Only an end with nothing stored is reported as EndOfData; a last piece without
                // its delimiter is returned as data.
                if (count == 1)
                    return r;
                break;
            }
            // An error or a stop gives up the bytes already copied, and the buffer is left without
            // a terminator.
            if (r == ToInt(ReadResult::Error))
                return r;
            if (r == ToInt(ReadResult::Stopped))
                return ToInt(stopResult);
        }
        const char* from = c.ReceiveBuffer + c.readPosition;
        // Limited by the space left, so a delimiter at offset n lies below `take` and
        // `buffer[count]` is still inside the buffer after `count` grows by n. With size 8 and
        // count 3, take is at most 5, n at most 4 and the new count at most 7.
        int take = std::min(c.endPosition - c.readPosition, size - count);
        const void* hit = std::memchr(from, delimiter, static_cast<size_t>(take));
        if (hit) {
            int n = static_cast<int>(static_cast<const char*>(hit) - from);
            std::memcpy(buffer + count - 1, from, static_cast<size_t>(n));
            count += n;
            // One more than was copied, so the delimiter is consumed even when it is not stored.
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

// Frees the slot of a failed open; the open's result. An Abort while the
// slot was opening outweighs the failure it caused.
int Fail(int slot, OpenFailure failure) {
    // Read before the next call, because going Idle replaces the Aborted state.
    bool aborted = status[slot].state == Aborted;
    SetSlotState(slot, Idle);
    table[slot].inUse = 0;
    return ToInt(aborted ? OpenFailure::Aborted : failure);
}

// A nonblocking TCP socket for `address` with lingering off and address
// reuse on; -1 with `failure` set when it cannot be made.
int NewSocket(const HostAddress& address, OpenFailure& failure) {
    int fd = socket(address.family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failure = OpenFailure::NoSocket;
        return -1;
    }
    // With the first member 0, close returns at once and the system goes on delivering data still
    // queued.
    linger noLinger{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    int fileFlags = fcntl(fd, F_GETFL);
    if (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags | O_NONBLOCK) < 0) {
        close(fd);
        failure = OpenFailure::NonblockingRefused;
        return -1;
    }
    return fd;
}

// The connects to the addresses of one host, started one after another
// (a simple form of RFC 8305): the next starts when every attempt under way
// has failed or the last one has not connected within the delay; the first
// to connect wins and the others are closed.
class ConnectRace {
public:
    ConnectRace(int slot, const HostAddresses& addresses, uint16_t port)
        : slot_(slot), addresses_(addresses), port_(port) {}
    // Closes the losers. The winner is kept out of `pending_`, so it survives the race and belongs
    // to whoever called Run.
    ~ConnectRace() {
        for (int fd : pending_)
            close(fd);
    }
    ConnectRace(const ConnectRace&) = delete;
    ConnectRace& operator=(const ConnectRace&) = delete;

    // The connected socket, or -1 with the open's failure in `failure`
    // (Aborted when the wait reported a stop).
    int Run(OpenFailure& failure) {
        StartNext();
        // Ends with a winner, or with nothing under way and no address left. Say there are two
        // addresses and the first hangs: the second starts once kNextAddressDelayMilliseconds have
        // passed, both are then waited for, and the first can still win if it answers late.
        while (winner_ < 0 && !(pending_.empty() && next_ >= addresses_.size())) {
            if (pending_.empty()) {
                StartNext();
                continue;
            }
            if (!WaitOnce()) {
                failure = OpenFailure::Aborted;
                return -1;
            }
            if (winner_ < 0 && next_ < addresses_.size() &&
                (pending_.empty() || Clock::now() >= nextStart_))
                StartNext();
        }
        // ConnectFailed needs at least one connect to have been tried; when no socket could even
        // be set up, the reason from the last NewSocket is given.
        if (winner_ < 0)
            failure = connectTried_ ? OpenFailure::ConnectFailed : setupFailure_;
        return winner_;
    }

private:
    // Starts connects until one is under way or has connected, or no
    // address is left.
    void StartNext() {
        // An address that fails at once costs no delay: the loop goes straight on to the next one.
        while (next_ < addresses_.size()) {
            const HostAddress& address = addresses_[next_++];
            int fd = NewSocket(address, setupFailure_);
            if (fd < 0)
                continue;
            SetSlotState(slot_, Connecting);
            connectTried_ = true;
            sockaddr_storage socketAddress;
            const socklen_t length = SocketAddressOf(address, port_, socketAddress);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0) {
                winner_ = fd;
                return;
            }
            // An interrupted connect carries on in the background like one in progress, so both
            // are waited for and neither is repeated.
            if (errno == EINPROGRESS || errno == EINTR) {
                pending_.push_back(fd);
                nextStart_ =
                    Clock::now() + std::chrono::milliseconds(kNextAddressDelayMilliseconds);
                return;
            }
            close(fd);
        }
    }

    // One wait on the attempts under way; false on a stop.
    bool WaitOnce() {
        // Stays 0 when the desktop has done the waiting, which makes the poll below a mere look at
        // all the attempts.
        int timeout = 0;
        if (GetDesktop() || ClosingDown) {
            // The newest attempt wakes the wait; the others are looked at
            // after every pass.
            if (!WaitPass(slot_, pending_.back(), POLLOUT, false))
                return false;
        } else if (next_ < addresses_.size()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextStart_ - Clock::now());
            // Held at 0 or above, since a negative timeout would make poll wait without end. Parts
            // of a millisecond are cut off, so 0.6 ms left gives 0.
            timeout = static_cast<int>(std::max<int64_t>(0, left.count()));
        } else {
            timeout = -1;
        }
        std::vector<pollfd> polls;
        for (int fd : pending_)
            polls.push_back({fd, POLLOUT, 0});
        // A timeout or a failed poll is not a stop; Run then checks whether the next address is
        // due.
        if (poll(polls.data(), polls.size(), timeout) <= 0)
            return true;
        std::vector<int> still;
        for (const pollfd& p : polls) {
            // Once a winner is found the remaining attempts stay in the list, ready or not, so
            // that the destructor closes them.
            if (p.revents == 0 || winner_ >= 0) {
                still.push_back(p.fd);
                continue;
            }
            // A socket turns ready when its connect fails as well as when it succeeds; SO_ERROR
            // tells which.
            int error = 0;
            socklen_t length = sizeof error;
            if (getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                winner_ = p.fd;
            else
                close(p.fd);
        }
        pending_ = std::move(still);
        return true;
    }

    int slot_;
    // Only a reference, so the caller's list has to outlive the race.
    const HostAddresses& addresses_;
    uint16_t port_;
    size_t next_ = 0;
    std::vector<int> pending_; // connects under way, oldest first
    int winner_ = -1;
    bool connectTried_ = false;
    OpenFailure setupFailure_ = OpenFailure::NoSocket;
    Clock::time_point nextStart_;
};

// Waits once for the socket of a handshake; false on a stop. Without a
// desktop it polls, as the connects do.
bool HandshakeWait(int slot, int fd, short events) {
    if (GetDesktop() || ClosingDown)
        return WaitPass(slot, fd, events, false);
    pollfd p{fd, events, 0};
    // The result does not matter, as the caller repeats the handshake step either way. The 100 ms
    // bound how long a stop or the probe's deadline can go unnoticed.
    poll(&p, 1, 100);
    return !StopRequested(slot);
}

enum class Handshake { Secured, Failed, Refused, Stopped };

// The TLS handshake on the connected socket and the check of the
// certificate; the session in `session` when it Secured.
Handshake Secure(int slot, int fd, const std::string& host, uint16_t port, bool probe,
                 std::unique_ptr<TlsSession>& session) {
    SetSlotState(slot, Securing);
    auto made = std::make_unique<TlsSession>(fd, host);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(kTlsProbeMilliseconds);
    for (;;) {
        const TlsStep step = made->Handshake();
        if (step == TlsStep::Done)
            break;
        if (step != TlsStep::WantRead && step != TlsStep::WantWrite) {
            // Saved because the session is destroyed on return, while ConnectFailureText is called
            // later.
            handshakeFailure = made->FailureText();
            return Handshake::Failed;
        }
        if (!HandshakeWait(slot, fd, step == TlsStep::WantRead ? POLLIN : POLLOUT))
            return Handshake::Stopped;
        // Only a probe has a time limit: a plain server may sit silent, waiting for a request it
        // understands, and the open would not get to its plain retry. The clock is read after a
        // wait, so the limit can be overrun by one wait.
        if (probe && Clock::now() >= deadline) {
            handshakeFailure = "the server did not answer the secure handshake";
            return Handshake::Failed;
        }
    }
    const std::string fingerprint = made->Fingerprint();
    if (!TrustServerCertificate(host, port, made->CertificateVerified(), fingerprint))
        return Handshake::Refused;
    // The trust check can hold a question open for the user, and a stop may have come in the
    // meantime.
    if (StopRequested(slot))
        return Handshake::Stopped;
    NoteTlsHost(host, port);
    SlotStatus& s = status[slot];
    s.secure = true;
    s.fingerprint = fingerprint;
    // Handed over only now: on each earlier return the session is destroyed here, and the caller
    // still has to close `fd`.
    session = std::move(made);
    return Handshake::Secured;
}

} // namespace

// Every failure after a slot is chosen leaves through Fail. `c.socket` and `c.tls` are set only
// where success is already certain, so a failed open leaves neither of them behind.
int OpenConnection(const std::string& host, const std::string& displayName, uint16_t port,
                   uint16_t networkFlags, Transport transport) {
    int slot = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        if (table[i].inUse == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return ToInt(OpenFailure::AllSlotsBusy);
    Connection& c = table[slot];
    // Taken at once: another operation may open one while this one waits.
    c.inUse = 1;
    c.openOrder = ++slotsTaken;
    c.readPosition = -1;
    c.endPosition = 0;
    status[slot].secure = false;
    status[slot].fellToPlain = false;
    status[slot].fingerprint.clear();
    // The peer is set before the state, so an observer told of Resolving can already read the
    // names.
    SetSlotPeer(slot, displayName, host, std::to_string(port));
    SetSlotState(slot, Resolving);

    HostAddresses addresses;
    if (std::optional<HostAddress> numeric = NumericHostAddress(host))
        addresses.push_back(*numeric);
    else
        addresses = LookUpHost(host, networkFlags);
    if (addresses.empty())
        return Fail(slot, OpenFailure::UnknownHost);

    OpenFailure failure = OpenFailure::ConnectFailed;
    // The temporary race is destroyed at the end of this statement, which closes the losing
    // sockets before a handshake starts.
    int fd = ConnectRace(slot, addresses, port).Run(failure);
    if (fd < 0)
        return Fail(slot, failure);
    if (transport != Transport::Plain) {
        std::unique_ptr<TlsSession> session;
        const Handshake done =
            Secure(slot, fd, host, port, transport == Transport::TlsOrPlain, session);
        if (done == Handshake::Secured) {
            c.tls = std::move(session);
        } else if (done == Handshake::Failed && transport == Transport::TlsOrPlain) {
            // Only a failed handshake leads to a plain connection; a refused certificate or a stop
            // ends the open even under TlsOrPlain. The old socket may already have carried
            // handshake bytes, so the retry connects afresh.
            close(fd);
            status[slot].fellToPlain = true;
            SetSlotState(slot, Unsecured);
            fd = ConnectRace(slot, addresses, port).Run(failure);
            if (fd < 0)
                return Fail(slot, failure);
        } else {
            close(fd);
            return Fail(slot, done == Handshake::Failed    ? OpenFailure::HandshakeFailed
                              : done == Handshake::Refused ? OpenFailure::CertificateRefused
                                                           : OpenFailure::Aborted);
        }
    }
    c.socket = fd;
    c.bytesReceived = 0;
    return slot;
}

// On success the slot takes over `fd`, and CloseConnection closes it; on failure it remains the
// caller's. The state is left at Idle, so the slot does not count as busy until a read or a wait
// changes it.
int AttachConnectionForTesting(int fd, const std::string& displayName) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Connection& c = table[slot];
        if (c.inUse != 0)
            continue;
        int fileFlags = fcntl(fd, F_GETFL);
        if (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags | O_NONBLOCK) < 0)
            return ToInt(OpenFailure::NonblockingRefused);
        c.inUse = 1;
        c.openOrder = ++slotsTaken;
        c.readPosition = -1;
        c.endPosition = 0;
        c.socket = fd;
        c.bytesReceived = 0;
        SetSlotPeer(slot, displayName, "attached", "0");
        return slot;
    }
    return ToInt(OpenFailure::AllSlotsBusy);
}

const std::string& ConnectFailureText(OpenFailure failure, const std::string& host, uint16_t port) {
    // Returned by reference, so the next call overwrites the text a caller still holds.
    static std::string text;
    text = CatalogueText("Cannot establish a network connection");
    switch (failure) {
    case OpenFailure::AllSlotsBusy:
        text += CatalogueText("\n(Max number of connections in use)");
        break;
    case OpenFailure::NonblockingRefused:
        text += CatalogueText("\n(could not set socket to nonblocking mode)");
        break;
    case OpenFailure::ConnectFailed:
        text += port != 0
                    ? CatalogueFormat("\n(could not connect to remote computer '%1' at port %2)",
                                      {host, std::to_string(port)})
                    : CatalogueFormat("\n(could not connect to remote computer '%1')", {host});
        break;
    case OpenFailure::NoSocket:
        text += CatalogueText("\n(because socket failed)");
        break;
    case OpenFailure::UnknownHost:
        text += CatalogueFormat("\n(could not identify the remote host computer '%1')", {host});
        break;
    case OpenFailure::HandshakeFailed:
        // Replaces the opening sentence instead of adding to it. `handshakeFailure` is shared by
        // all slots and holds the latest failure, so the text has to be fetched before another
        // handshake fails.
        text = CatalogueFormat("Cannot establish a secure connection\n(the TLS handshake with "
                               "'%1' at port %2 failed: %3)",
                               {host, std::to_string(port), handshakeFailure});
        break;
    // These add no reason; a refused certificate has already been explained by
    // TrustServerCertificate.
    case OpenFailure::Aborted:
    case OpenFailure::CertificateRefused:
        break;
    }
    return text;
}

void CloseConnection(int slot) {
    if (!ValidSlot(slot))
        return;
    Connection& c = table[slot];
    // The session is closed while its socket is still open, so that anything Close has to send can
    // still go out.
    if (c.tls)
        c.tls->Close();
    c.tls.reset();
    if (c.socket >= 0)
        close(c.socket);
    c.socket = -1;
    c.readPosition = -1;
    c.endPosition = 0;
    SetSlotState(slot, Idle);
    // Released last: SetSlotState calls the observer, and an open started from there must not take
    // this slot while it is being cleared.
    c.inUse = 0;
}

size_t SendBytes(int slot, const char* data, size_t length) {
    if (!OpenSlot(slot) || (!data && length > 0))
        return 0;
    Connection& c = table[slot];
    // The count is the only result: a failure, a stop and an unusable slot all show as fewer bytes
    // than asked for and are not told apart.
    size_t sent = 0;
    while (sent < length) {
        if (!KeepWindowAlive(slot))
            break;
        if (c.tls) {
            size_t wrote = 0;
            const TlsStep step = c.tls->Write(data + sent, length - sent, wrote);
            // Added before the step is judged, so bytes already taken by a partial write are not
            // sent twice.
            sent += wrote;
            if (step == TlsStep::Done)
                continue;
            if (step != TlsStep::WantRead && step != TlsStep::WantWrite)
                break;
            if (!WaitPass(slot, c.socket, step == TlsStep::WantRead ? POLLIN : POLLOUT, true))
                break;
            continue;
        }
        // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error; without it
        // SIGPIPE would by default end the program.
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

SendResult SendString(int slot, const std::string& text) {
    return SendBytes(slot, text.data(), text.size()) == text.size() ? SendResult::Sent
                                                                    : SendResult::Failed;
}

int ReadLine(int slot, char* buffer, int size) {
    return ReadDelimited(slot, buffer, size, '\n', true, ReadResult::Stopped);
}

int ReadField(int slot, char* buffer, int size) {
    // A stop comes back as Error here, unlike in ReadLine.
    return ReadDelimited(slot, buffer, size, '\t', false, ReadResult::Error);
}

int ReadBytes(int slot, char* buffer, int count) {
    if (!OpenSlot(slot) || (!buffer && count > 0))
        return ToInt(ReadResult::Error);
    Connection& c = table[slot];
    int stored = 0;
    while (stored < count) {
        // The direct path needs an empty buffer, otherwise newer bytes would overtake those still
        // waiting in it.
        if (c.readPosition < 0 && count - stored >= static_cast<int>(kReceiveBufferSize)) {
            // A run at least a buffer long goes straight to the caller.
            int n = Receive(slot, buffer + stored, static_cast<size_t>(count - stored));
            if (n == ToInt(ReadResult::EndOfData))
                return stored;
            // Bytes already stored are handed out before the error or stop,
            // which the next call reports: End keeps everything received.
            if (n < 0)
                return stored > 0 ? stored : ToInt(ReadResult::Error);
            stored += n;
            continue;
        }
        if (c.readPosition < 0) {
            const int r = Fill(slot);
            if (r == ToInt(ReadResult::EndOfData))
                return stored;
            // With nothing stored, a stop is returned as Error too, so callers of ReadBytes do not
            // see Stopped.
            if (r < 0)
                return stored > 0 ? stored : ToInt(ReadResult::Error);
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
        return ToInt(ReadResult::Error);
    int count = 1;
    while (count < size) {
        char byte = 0;
        // Going byte by byte leaves everything after `stop` in the slot's buffer, so the next read
        // begins right behind it. For "ab" followed by `stop` the result is 3, the terminator
        // included.
        int r = ReadBytes(slot, &byte, 1);
        if (r == ToInt(ReadResult::EndOfData)) {
            if (count == 1)
                return r;
            break;
        }
        // Bytes already placed in `buffer` are given up here, and a stop looks the same as an
        // error.
        if (r != 1)
            return ToInt(ReadResult::Error);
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

// Waits for data only when the buffer is empty. The pointer leads into the slot's own buffer, so
// it is good only until the next refill; nothing is consumed, and a second call gives the same
// bytes until they are read or passed to ConsumeReceived.
int PeekReceived(int slot, const char** data) {
    if (!OpenSlot(slot) || !data)
        return ToInt(ReadResult::Error);
    Connection& c = table[slot];
    if (c.readPosition < 0) {
        const int r = Fill(slot);
        if (r <= 0)
            return r;
    }
    *data = c.ReceiveBuffer + c.readPosition;
    return c.endPosition - c.readPosition;
}

void ConsumeReceived(int slot, size_t count) {
    if (!OpenSlot(slot) || table[slot].readPosition < 0 || count == 0)
        return;
    Connection& c = table[slot];
    // Cut to what is buffered, so a count larger than the peeked run just empties the buffer.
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
    // An open that begins while the program is closing turns into an abort, which Fail then
    // reports as the open's result.
    if (ClosingDown && (state == Resolving || state == Connecting))
        state = Aborted;
    if (!ValidSlot(slot))
        return;
    SlotStatus& s = status[slot];
    SlotState before = s.state;
    // Receiving is let through even when repeated, because its count changes with each read.
    if (state == before && state != Receiving)
        return;
    // Aborted and Ended hold until Idle, so a transfer that sets Waiting or Receiving afterwards
    // cannot hide the stop from StopRequested. For the same reason neither of the two can replace
    // the other.
    if ((before == Aborted || before == Ended) && state != Idle)
        return;
    s.state = state;
    if ((state == Aborted || state == Ended) && before != state)
        if (Desktop* desktop = GetDesktop())
            desktop->StopRequested();
    if (state == Receiving)
        s.receivedCount = count;
    if (state == Idle) {
        s.secure = false;
        s.fellToPlain = false;
        s.fingerprint.clear();
        s.receivedCount = 0;
        s.displayName.clear();
        s.host.clear();
        s.port.clear();
    }
    // Told last, when the fields already match the new state; for Idle this means that the names
    // are cleared by then.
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
    // The same state is given as before and after, since only the names have changed.
    if (observer)
        observer->OnSlotChanged(slot, s.state, s.state);
}

void SetSlotObserver(SlotObserver* newObserver) {
    observer = newObserver;
}

SlotState GetSlotState(int slot) {
    return ValidSlot(slot) ? status[slot].state : Idle;
}

// `openOrder` decides and not the slot number, since a low slot that was freed and taken again can
// be the newest. The result is -1 when every slot is Idle.
int NewestBusySlot() {
    int newest = -1;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (status[slot].state != Idle &&
            (newest < 0 || table[slot].openOrder > table[newest].openOrder))
            newest = slot;
    return newest;
}

bool AnySlotBusy() {
    return std::any_of(std::begin(status), std::end(status),
                       [](const SlotStatus& s) { return s.state != Idle; });
}

int AbortBusySlots() {
    int aborted = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (status[slot].state != Idle) {
            // A slot already Aborted or Ended keeps its state but is counted as well.
            SetSlotState(slot, Aborted);
            ++aborted;
        }
    }
    return aborted;
}

// The result is a copy that does not follow later changes of the slot; an invalid slot gives a
// default SlotInfo.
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
    info.secure = s.secure;
    info.fellToPlain = s.fellToPlain;
    info.fingerprint = s.fingerprint;
    return info;
}

} // namespace corvane
