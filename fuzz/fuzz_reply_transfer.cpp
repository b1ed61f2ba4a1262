// A document reply on the real slot code: the Gopher+ reply line, then the
// text or binary receiver. When the peer simply closes, the file must hold
// exactly what the transfer rules make of the bytes.
#include "fuzz_support.h"

#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "platform/decimal.h"

#include <cstdint>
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
    int32_t count = ParseDecimal(line.substr(1));
    return count < 0 ? LengthToClose : count;
}

// The text rules written out line by line: LF or CR LF ends a line, every
// other byte stays, and with the dot rules a last "." line goes and, when the
// server announced them (`unstuff`), ".." is ".".
std::string ModelText(std::string_view rest, bool dotRules, bool unstuff, int transferType) {
    std::string out;
    while (!rest.empty()) {
        const size_t lf = rest.find('\n');
        const bool ended = lf != std::string_view::npos;
        std::string_view line = rest.substr(0, lf);
        rest.remove_prefix(ended ? lf + 1 : rest.size());
        if (ended && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (dotRules && line == "." && rest.empty())
            break;
        if (dotRules && unstuff && line == "..")
            line = ".";
        out.append(line);
        if (ended)
            out += transferType == TransferAscii ? "\r\n" : "\n";
    }
    return out;
}

// Takes writes, and lends a buffer as the output file does when `lend`;
// refuses a write (and lends nothing) that would take it past `limit`
// bytes, as a full disk does.
class StringSink : public ByteSink {
public:
    StringSink(bool lend, size_t limit) : lend_(lend), limit_(limit) {}
    bool Write(const char* data, size_t length) override {
        if (length > limit_ - bytes.size())
            return false;
        bytes.append(data, length);
        return true;
    }
    char* Reserve(size_t length) override {
        if (!lend_ || length > limit_ - bytes.size())
            return nullptr;
        lent_.assign(length, '\xee');
        return lent_.data();
    }
    void Commit(size_t used) override { bytes.append(lent_.data(), used); }
    std::string bytes;

private:
    bool lend_;
    size_t limit_;
    std::string lent_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

// Byte 0: transfer type (1 + value % 3), in bit 2 whether a Gopher+ reply
// line comes first, in bit 3 whether the sink lends its buffer, in bits 4-7
// after how many bytes the sink refuses (0: never; k: 37 (k - 1)). The rest
// is the slot feed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int transferType = 1 + (data[0] & 3) % 3;
    const bool plus = (data[0] & 4) != 0;
    SlotFeed feed(data + 1, size - 1);
    if (feed.slot() < 0)
        return 0;
    const int32_t plainLength =
        transferType == TransferBinary ? LengthToClose : LengthDotTerminated;
    int32_t length = plainLength;
    if (plus)
        length = ReadPlusReplyHeader(feed.slot());
    const size_t refuseAfter = data[0] >> 4;
    const size_t limit = refuseAfter == 0 ? SIZE_MAX : 37 * (refuseAfter - 1);
    StringSink sink((data[0] & 8) != 0, limit);
    TransferResult result{TransferEnd::Complete, 0};
    if (length != LengthFailure) {
        const int32_t readLength = length == LengthPlainReply ? plainLength : length;
        result = transferType == TransferBinary
                     ? ReceiveBinary(feed.slot(), sink, readLength)
                     : ReceiveText(feed.slot(), sink, readLength, transferType,
                                   length != LengthPlainReply && plus);
    }
    const std::string& written = sink.bytes;
    Consume(written);

    std::string_view rest = feed.payload();
    if (plus && length >= 0 && transferType == TransferBinary)
        Check(written.size() <= static_cast<size_t>(length), "more bytes than announced");
    // Once every byte was delivered, a close, End and the window going all
    // keep what arrived; Abort leaves the caller to throw it away.
    if (feed.ending() == SlotFeed::UserAborts || data[1] >> 2 != 0)
        return 0;
    const bool stopped = feed.ending() != SlotFeed::PeerCloses;

    int32_t expectedLength = plainLength;
    if (plus) {
        if (rest.empty()) {
            expectedLength = LengthFailure;
        } else if (rest[0] != '+' && rest[0] != '-') {
            expectedLength = LengthPlainReply;
        } else {
            const std::string_view piece = NextPiece(rest, 255);
            const std::string_view header = Cut(piece);
            // A stop before the line feed leaves no reply line.
            const bool unfinished =
                stopped && rest.empty() && piece.back() != '\n' && piece.size() < 254;
            // The rest of a header line too long for its buffer is dropped.
            if (piece.back() != '\n') {
                const size_t lf = rest.find('\n');
                rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
            }
            if (unfinished || header.substr(0, 1) == "-")
                expectedLength = LengthFailure;
            else
                expectedLength = ModelLength(header);
        }
    }
    Check(length == expectedLength, "reply length differs from model");
    if (length == LengthFailure) {
        Check(written.empty(), "bytes written after a failed reply line");
        return 0;
    }
    const int32_t readLength = length == LengthPlainReply ? plainLength : length;
    std::string expected;
    if (transferType == TransferBinary)
        expected = readLength >= 0 ? std::string(rest.substr(0, static_cast<size_t>(readLength)))
                                   : std::string(rest);
    else
        expected = ModelText(rest, readLength == LengthDotTerminated,
                             plus && length != LengthPlainReply, transferType);
    if (expected.size() > limit) {
        Check(result.end == TransferEnd::WriteFailed, "a refused write went unnoticed");
        Check(expected.starts_with(written), "bytes before the refusal differ from the model");
        return 0;
    }
    Check(result.end != TransferEnd::WriteFailed, "a write failed that the sink took");
    Check(written == expected, "file differs from model");
    const uint64_t taken = transferType == TransferBinary ? written.size() : rest.size();
    Check(result.received == taken, "received count differs from the bytes taken");
    return 0;
}
