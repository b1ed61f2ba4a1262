// Fetching one document into a file, and the Gopher+ reply line that menu
// and attribute fetches read too.
#pragma once

#include <cstdint>
#include <cstdio>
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

// "ascii", "asciiunix" or "binary" (any case) to its TransferType; 0 otherwise.
int TransferTypeFromText(const std::string& text);

// Reads the first line of a Gopher+ reply: a byte count, LengthDotTerminated,
// LengthToClose, or LengthFailure after an error reply (shown in a box, the
// rest of the reply read) or no reply at all. With `plainLine`, a first line
// that is neither "+..." nor "-..." (a plain server's reply) comes back there
// as read, its line feed included, and the result is LengthToClose.
int32_t ReadPlusReplyHeader(int slot, std::string* plainLine = nullptr);

// Copy the rest of the reply into `file`. Text ends every line with CR LF
// (TransferAscii) or LF and undoes the dot-stuffing of dot-terminated text.
void ReceiveText(int slot, std::FILE* file, int32_t length, int transferType);
void ReceiveBinary(int slot, std::FILE* file, int32_t length);

} // namespace corvane
