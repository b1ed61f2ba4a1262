// Fetching one document into a file, and the Gopher+ reply line that menu
// and attribute fetches read too.
#pragma once

#include "net/document_transfer_output.h"
#include "net/document_transfer_text.h"

#include <cstdint>
#include <string>

namespace corvane {

// TransferType
inline constexpr int TransferAscii = 1;     // CR LF after every line
inline constexpr int TransferAsciiUnix = 2; // LF after every line
inline constexpr int TransferBinary = 3;    // bytes as received

// ReplyLength values below zero
inline constexpr int32_t LengthFailure = -1;
inline constexpr int32_t LengthDotTerminated = -10;
inline constexpr int32_t LengthToClose = -11;
// The server does not speak Gopher+: its reply starts with neither "+" nor
// "-" and is a plain one, read from its first byte (nothing was consumed).
inline constexpr int32_t LengthPlainReply = -12;

// "ascii", "asciiunix" or "binary" (any case) to its TransferType; 0 otherwise.
int TransferTypeFromText(const std::string& text);

// Reads the first line of a Gopher+ reply: a byte count, LengthDotTerminated,
// LengthToClose, LengthPlainReply, or LengthFailure after an error reply
// (shown in a box, the rest of the reply read) or no reply at all. A count
// beyond 32 bits saturates; `announced`, when given, gets it whole (0 for a
// reply without a count).
int32_t ReadPlusReplyHeader(int slot, uint64_t* announced = nullptr);

// How a receive loop ended, and how many reply bytes it took.
enum class TransferEnd {
    Complete,     // the announced count arrived
    PeerClosed,   // the data ended
    NetworkError, // the connection failed
    Stopped,      // End, Abort, or the program closing
    WriteFailed,  // the sink refused
    TooLarge,     // more arrived than the size limit allows
};
struct TransferResult {
    TransferEnd end;
    uint64_t received;
};

// Copy the rest of the reply into `sink`. Text follows TextLineRules, with
// CR LF line ends for TransferAscii and the dot rules for dot-terminated
// text; a line ".." becomes "." only when `dotStuffed` (a Gopher+ server
// announced a dot-terminated reply): plain servers seldom stuff, and their
// ".." lines are text. It reads to the end of data whatever the length.
// Binary stores the bytes as they come, exactly `length` of them when that
// is a count. Either stops once the reply bytes would pass `sizeLimit`
// (0: no limit), with nothing of the piece that passed it stored.
TransferResult ReceiveText(int slot, ByteSink& sink, int64_t length, int transferType,
                           bool dotStuffed, uint64_t sizeLimit = 0);
TransferResult ReceiveBinary(int slot, ByteSink& sink, int64_t length, uint64_t sizeLimit = 0);

// A size as the status strip writes byte counts, but exact: whole MiB as
// "4096M", whole KiB as "64K", any other as "1500 bytes".
std::string SizeText(uint64_t bytes);

} // namespace corvane
