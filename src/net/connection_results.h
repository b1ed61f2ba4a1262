// The named results of the connection table. Opens and reads return an int
// that is either a slot or count or one of these values, which are the
// design's and are what callers compare and tests print.
#pragma once

namespace corvane {

// Why OpenConnection (or AttachConnectionForTesting) gave no slot; the
// value is returned in place of the slot number (0..kSlotCount-1).
enum class OpenFailure : int {
    UnknownHost = -2,        // no name service knows the host
    NoSocket = -3,           // no socket could be made
    ConnectFailed = -4,      // no address of the host accepted the connection
    NonblockingRefused = -5, // the socket would not go nonblocking
    AllSlotsBusy = -6,       // every slot is in use
    Aborted = -7,            // Abort or the program closing while opening
    HandshakeFailed = -8,    // the server did not complete a TLS handshake
    CertificateRefused = -9, // the server's certificate was not trusted
};

// What SendString and SendRequestField came to.
enum class SendResult : int {
    Sent = 0,    // every byte went out
    Failed = -1, // the connection failed or the operation stopped first
};

// What a read returns in place of a count (a count is above zero).
enum class ReadResult : int {
    EndOfData = 0, // the peer closed and every byte was read
    Error = -1,    // the connection failed (for some reads: or a stop)
    Stopped = -2,  // End, Abort, the window gone or the program closing
};

constexpr int ToInt(OpenFailure failure) {
    return static_cast<int>(failure);
}

constexpr int ToInt(ReadResult result) {
    return static_cast<int>(result);
}

// The failure an OpenConnection result below zero names.
constexpr OpenFailure OpenFailureOf(int result) {
    return static_cast<OpenFailure>(result);
}

} // namespace corvane
