// A document reply on the real slot code: the Gopher+ reply line, then the
// text or binary receiver. When the peer simply closes, the file must hold
// exactly what the transfer rules make of the bytes.
#include "fuzz_support.h"

#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "platform/decimal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// The next ReadLine piece of at most size-1 bytes, through its line feed.
std::string_view NextPiece(std::string_view& rest, size_t size) {
    size_t n = 0;
    while (n < rest.size() && n < size - 1) {
        if (rest[n++] == '\n')
            break;
    }
    std::string_view piece = rest.substr(0, n);
    rest.remove_prefix(n);
    return piece;
}

std::string_view Cut(std::string_view line) {
    size_t end = line.find('\r');
    if (end == std::string_view::npos)
        end = line.find('\n');
    return line.substr(0, end);
}

int32_t ModelLength(std::string_view line) {
    if (line.size() > 1 && line[1] == '-')
        return ParseDecimal(line.substr(2)) == 1 ? LengthDotTerminated : LengthToClose;
    if (!line.empty() && line[0] == '+') {
        int32_t count = ParseDecimal(line.substr(1));
        return count < 0 ? LengthToClose : count;
    }
    return LengthToClose;
}

// `stopped`: the data ended with End or the window going, not a close, so
// a last piece still waiting for its line feed is not written.
std::string ModelText(std::string_view rest, int32_t length, int transferType, bool stopped) {
    std::string out;
    while (!rest.empty()) {
        const std::string_view piece = NextPiece(rest, 512);
        if (stopped && rest.empty() && piece.back() != '\n' && piece.size() < 511)
            break;
        std::string_view line = Cut(piece);
        if (length == LengthDotTerminated && line == ".")
            break;
        if (length == LengthDotTerminated && line == "..")
            line = ".";
        out.append(line);
        out += transferType == TransferAscii ? "\r\n" : "\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

// Byte 0: transfer type (1 + value % 3) and, in bit 2, whether a Gopher+
// reply line comes first. The rest is the slot feed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int transferType = 1 + (data[0] & 3) % 3;
    const bool plus = (data[0] & 4) != 0;
    SlotFeed feed(data + 1, size - 1);
    if (feed.slot() < 0)
        return 0;
    char* output = nullptr;
    size_t outputSize = 0;
    std::FILE* file = open_memstream(&output, &outputSize);
    if (!file)
        Fail("open_memstream failed");

    int32_t length = transferType == TransferBinary ? LengthToClose : LengthDotTerminated;
    if (plus)
        length = ReadPlusReplyHeader(feed.slot());
    if (length != LengthFailure) {
        if (transferType == TransferBinary)
            ReceiveBinary(feed.slot(), file, length);
        else
            ReceiveText(feed.slot(), file, length, transferType);
    }
    std::fclose(file);
    const std::string written(output, outputSize);
    std::free(output);
    Consume(written);

    std::string_view rest = feed.payload();
    if (plus && length >= 0 && transferType == TransferBinary)
        Check(written.size() <= static_cast<size_t>(length), "more bytes than announced");
    // Once every byte was delivered, a close, End and the window going all
    // keep what arrived; Abort leaves the caller to throw it away.
    if (feed.ending() == SlotFeed::UserAborts || data[1] >> 2 != 0)
        return 0;
    const bool stopped = feed.ending() != SlotFeed::PeerCloses;

    int32_t expectedLength = transferType == TransferBinary ? LengthToClose : LengthDotTerminated;
    if (plus) {
        const std::string_view piece = NextPiece(rest, 255);
        const std::string_view header = Cut(piece);
        // A stop before the line feed leaves no reply line.
        const bool unfinished =
            stopped && rest.empty() && !piece.empty() && piece.back() != '\n' && piece.size() < 254;
        if (piece.empty() || unfinished || header.substr(0, 1) == "-")
            expectedLength = LengthFailure;
        else
            expectedLength = ModelLength(header);
    }
    Check(length == expectedLength, "reply length differs from model");
    if (length == LengthFailure) {
        Check(written.empty(), "bytes written after a failed reply line");
        return 0;
    }
    std::string expected;
    if (transferType == TransferBinary)
        expected = length >= 0 ? std::string(rest.substr(0, static_cast<size_t>(length)))
                               : std::string(rest);
    else
        expected = ModelText(rest, length, transferType, stopped);
    Check(written == expected, "file differs from model");
    return 0;
}
