// The program-wide table of three connection slots, with line, field and
// byte reads over nonblocking sockets.
#pragma once

#include "net/connection_results.h"
#include "net/host_address.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

inline constexpr int kSlotCount = 3;
// One receive takes at most this much: large enough that a fast transfer
// costs few system calls; what the readers hand out does not depend on it.
inline constexpr size_t kReceiveBufferSize = 64 * 1024;

enum SlotState : int {
    Unsecured = 1, // a secure handshake failed; the plain connection follows
    Aborted = 2,
    Idle = 3,
    Connecting = 4,
    Resolving = 5,
    Waiting = 6,
    Receiving = 7,
    Securing = 8, // the TLS handshake and the certificate's check
    Ended = 9,
};

struct SlotInfo {
    SlotState state = Idle;
    uint32_t receivedCount = 0;
    std::string displayName;
    std::string host;
    std::string port;
    bool secure = false;      // the connection runs over TLS
    bool fellToPlain = false; // a TLS attempt failed and plain is used
    std::string fingerprint;  // the server certificate's SHA-256 fingerprint
};

// How a connection is made: plain TCP, TLS, or TLS when the server takes
// it and plain TCP (in state Unsecured first) when its handshake fails.
enum class Transport { Plain, Tls, TlsOrPlain };

// Told of every accepted state change (the status strip). SetSlotPeer
// notifies with before == after.
class SlotObserver {
public:
    virtual ~SlotObserver() = default;
    virtual void OnSlotChanged(int slot, SlotState before, SlotState after) = 0;
};

// Opens a connection: the slot number (0..2), or ToInt of the OpenFailure
// that kept it from opening. Every address of the host is tried in order:
// each connect runs nonblocking through the network wait in state
// Connecting, and the next address starts when one fails or has not
// connected within kNextAddressDelayMilliseconds (earlier attempts stay open; the first
// to connect wins). Without a desktop it blocks.
inline constexpr int kNextAddressDelayMilliseconds = 250;
// With TLS the handshake runs in state Securing through the same waits, and
// the certificate must be trusted (TrustServerCertificate) before the slot
// is handed out; TlsOrPlain gives a silent server kTlsProbeMilliseconds.
inline constexpr int kTlsProbeMilliseconds = 5000;
int OpenConnection(const std::string& host, const std::string& displayName, uint16_t port,
                   uint16_t networkFlags, Transport transport = Transport::Plain);
// The message for a failed open (valid until the next call).
const std::string& ConnectFailureText(OpenFailure failure, const std::string& host, uint16_t port);
// Ends a TLS session with close_notify, then closes the socket.
void CloseConnection(int slot);
// Tests and fuzzing only: takes an already connected stream socket into the
// first free slot as OpenConnection would have left it (nonblocking, peer
// texts set, state unchanged). The slot number, or ToInt of
// NonblockingRefused or AllSlotsBusy; CloseConnection closes the socket.
int AttachConnectionForTesting(int fd, const std::string& displayName);

// The count sent (== length when all went out).
size_t SendBytes(int slot, const char* data, size_t length);
// Sent when all went out, Failed otherwise.
SendResult SendString(int slot, const std::string& text);

// The reads return a count or ToInt of a ReadResult.
// ReadLine reads up to a line feed into `buffer` of `size` bytes (at most
// size-1 stored, then a terminator): count + 1, EndOfData, Error, or Stopped
// on a stop.
int ReadLine(int slot, char* buffer, int size);
// The same up to a tab (replaced by the terminator); Error for error or stop.
int ReadField(int slot, char* buffer, int size);
// Up to `count` bytes: the count stored, EndOfData, or Error on error or
// stop. Bytes stored before an error or a stop come back first; the next
// call gives the Error.
int ReadBytes(int slot, char* buffer, int count);
// Up to `stop` (replaced by the terminator), counted like ReadLine; Error
// for error or stop.
int ReadUntil(int slot, char* buffer, int size, char stop);

// The received bytes not yet read, receiving more when there are none:
// their count with `*data` pointing into the slot's buffer (valid until the
// next read on the slot), EndOfData, Error, or Stopped on a stop.
// Nothing is read until ConsumeReceived says how much was used.
int PeekReceived(int slot, const char** data);
// Marks the first `count` bytes that PeekReceived gave as read.
void ConsumeReceived(int slot, size_t count);

// One wait for data on `slot`; false when the operation must stop.
bool WaitForNetwork(int slot);
bool IsAborted(int slot);

void SetSlotState(int slot, SlotState state, uint32_t count = 0);
void SetSlotPeer(int slot, const std::string& displayName, const std::string& host,
                 const std::string& port);
void SetSlotObserver(SlotObserver* observer);
SlotState GetSlotState(int slot);
SlotInfo GetSlotInfo(int slot);
// The busy slot whose connection was opened last, or -1 when all are idle.
int NewestBusySlot();
// Whether any slot is other than idle.
bool AnySlotBusy();
// Marks every busy slot aborted; how many there were.
int AbortBusySlots();

// Set while Exit waits for connections to end.
extern bool ClosingDown;

// Every address of the host through the name services the flags name, in
// the order to try them; empty when none knows the host.
HostAddresses LookUpHost(const std::string& host, uint16_t networkFlags);
// The first address of `host` in its usual text form (dotted, or IPv6
// without brackets; a v4-mapped one dotted), or the host text when no
// lookup knows it.
std::string ResolveToAddressText(const std::string& host, uint16_t networkFlags);

} // namespace corvane
