#include "net/document_transfer.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/item_request.h"
#include "platform/catalogue.h"
#include "platform/decimal.h"
#include "platform/desktop.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <strings.h>

namespace corvane {

namespace {

constexpr int kHeaderLineSize = 255;
// An error reply is read to its end, but only this much of it is shown.
constexpr size_t kErrorTextLimit = 4096;

// The length of a line read by ReadLine (result `r`) once cut at its first
// CR, or else at its line feed.
size_t CutLength(const char* line, int r) {
    size_t length = static_cast<size_t>(r - 1);
    if (const void* cr = std::memchr(line, '\r', length))
        return static_cast<size_t>(static_cast<const char*>(cr) - line);
    return length;
}

// ReadLine that reads the whole line: what does not fit is read and dropped
// (ReadLine fills the buffer only when the line is longer).
int ReadWholeLine(int slot, char* buffer, int size) {
    const int r = ReadLine(slot, buffer, size);
    if (r == size) {
        char rest[kHeaderLineSize];
        int more;
        do {
            more = ReadLine(slot, rest, sizeof rest);
        } while (more == static_cast<int>(sizeof rest));
    }
    return r;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first line of an error text for the error number in `code`.
std::string ErrorHeading(const std::string& code) {
    switch (ParseDecimal(code)) {
    case 1:
        return CatalogueText("(Error 1)  Item is not available.\n");
    case 2:
        return CatalogueText("(Error 2)  Try again alter.\n");
    case 3:
        return CatalogueText("(Error 3)  Item has moved to:- \n");
    default:
        return CatalogueFormat("(Unknown Error %1)\n", {code});
    }
}

// Shows an error reply whose first line is `line` and reads it to its end.
// After "--" comes the reply's length form, and the error number starts
// the next line; other error lines carry the number themselves.
void ShowErrorReply(int slot, const std::string& line) {
    std::string heading = ErrorHeading(line.size() > 2 ? line.substr(2) : std::string());
    std::string text;
    auto append = [&heading, &text](const char* from, size_t length) {
        if (heading.size() + text.size() + length + 1 > kErrorTextLimit)
            return;
        text.append(from, length);
        text += '\n';
    };
    char buffer[kHeaderLineSize];
    bool first = line.size() > 1 && line[1] == '-';
    for (;;) {
        const int r = ReadWholeLine(slot, buffer, sizeof buffer);
        if (r <= 0)
            break;
        const size_t length = CutLength(buffer, r);
        if (length == 1 && buffer[0] == '.')
            break;
        if (first && length > 0 && IsDigit(buffer[0])) {
            size_t digits = 0;
            while (digits < length && IsDigit(buffer[digits]))
                ++digits;
            heading = ErrorHeading(std::string(buffer, digits));
            size_t rest = digits;
            while (rest < length && (buffer[rest] == ' ' || buffer[rest] == '\t'))
                ++rest;
            if (rest < length)
                append(buffer + rest, length - rest);
        } else {
            append(buffer, length);
        }
        first = false;
    }
    ShowSorry(heading + text);
}

// How a transfer ended whose read gave `r`, EndOfData or a failure.
TransferEnd EndOfData(int r) {
    if (r == ToInt(ReadResult::EndOfData))
        return TransferEnd::PeerClosed;
    return r == ToInt(ReadResult::Error) ? TransferEnd::NetworkError : TransferEnd::Stopped;
}

int32_t PlainLength(int transferType) {
    return transferType == TransferBinary ? LengthToClose : LengthDotTerminated;
}

std::string TooLargeText(uint64_t sizeLimit) {
    return CatalogueFormat("The document is larger than the limit of %1", {SizeText(sizeLimit)});
}

// Why a document announced as `announced` bytes is not fetched into
// `output`; empty when nothing stands in its way.
std::string AnnouncedSizeProblem(uint64_t announced, uint64_t sizeLimit,
                                 const TransferOutput& output, const std::string& path) {
    if (sizeLimit != 0 && announced > sizeLimit)
        return TooLargeText(sizeLimit);
    const std::optional<uint64_t> free = output.FreeSpace();
    if (free && *free < announced)
        return CatalogueFormat(
            "There is not enough free space for the document: it is %1, and %2 are "
            "free where it goes:\n%3",
            {SizeText(announced), SizeText(*free), path});
    return "";
}

// What the transfer's end makes of the file; true when it is kept. Only a
// whole document, or what the user chose to keep with End, is kept: any
// other stop discards the file and says so.
bool FinishTransfer(TransferOutput& output, const std::string& path, const TransferResult& result,
                    int64_t length, uint64_t sizeLimit, SlotState state) {
    if (state == Aborted || (result.end == TransferEnd::Stopped && ClosingDown)) {
        output.Discard();
        return false;
    }
    if (result.end == TransferEnd::TooLarge) {
        output.Discard();
        ShowSorry(TooLargeText(sizeLimit));
        return false;
    }
    if (result.end == TransferEnd::WriteFailed) {
        output.Discard();
        ShowSorry(CatalogueFormat("Could not write file: %1", {path}));
        return false;
    }
    const bool shortOfLength = length >= 0 && result.received < static_cast<uint64_t>(length);
    const bool whole = result.end == TransferEnd::Complete ||
                       (result.end == TransferEnd::PeerClosed && !shortOfLength);
    if (!whole && state != Ended) {
        output.Discard();
        const std::string received = std::to_string(result.received);
        ShowSorry(length >= 0
                      ? CatalogueFormat("The transfer ended after %1 of %2 bytes",
                                        {received, std::to_string(length)})
                      : CatalogueFormat("The transfer broke off after %1 bytes", {received}));
        return false;
    }
    if (!output.Finish()) {
        ShowSorry(CatalogueFormat("Could not write file: %1", {path}));
        return false;
    }
    return true;
}

} // namespace

int TransferTypeFromText(const std::string& text) {
    if (strcasecmp(text.c_str(), "ascii") == 0)
        return TransferAscii;
    if (strcasecmp(text.c_str(), "asciiunix") == 0)
        return TransferAsciiUnix;
    if (strcasecmp(text.c_str(), "binary") == 0)
        return TransferBinary;
    return 0;
}

std::string SizeText(uint64_t bytes) {
    constexpr uint64_t kKiB = 1024;
    constexpr uint64_t kMiB = kKiB * kKiB;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + "M";
    if (bytes >= kKiB && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + "K";
    return CatalogueFormat("%1 bytes", {std::to_string(bytes)});
}

int32_t ReadPlusReplyHeader(int slot, uint64_t* announced) {
    if (announced)
        *announced = 0;
    const char* next = nullptr;
    if (PeekReceived(slot, &next) <= 0)
        return LengthFailure;
    if (*next != '+' && *next != '-')
        return LengthPlainReply;

    char buffer[kHeaderLineSize];
    const int r = ReadWholeLine(slot, buffer, sizeof buffer);
    if (r <= 0)
        return LengthFailure;
    const std::string line(buffer, CutLength(buffer, r));
    if (line[0] == '-') {
        ShowErrorReply(slot, line);
        return LengthFailure;
    }
    if (line.size() > 1 && line[1] == '-')
        return ParseDecimal(line.substr(2)) == 1 ? LengthDotTerminated : LengthToClose;
    const int32_t count = ParseDecimal(line.substr(1));
    // A negative count is no count: read to the close.
    if (count < 0)
        return LengthToClose;
    if (announced)
        *announced = static_cast<uint64_t>(ParseDecimal64(line.substr(1)));
    return count;
}

TransferResult ReceiveText(int slot, ByteSink& sink, int64_t length, int transferType,
                           bool dotStuffed, uint64_t sizeLimit) {
    const bool dotRules = length == LengthDotTerminated;
    TextLineRules rules(sink, transferType == TransferAscii, dotRules, dotRules && dotStuffed);
    uint64_t received = 0;
    for (;;) {
        const char* data = nullptr;
        const int r = PeekReceived(slot, &data);
        if (r <= 0) {
            if (!rules.Finish())
                return {TransferEnd::WriteFailed, received};
            return {EndOfData(r), received};
        }
        if (sizeLimit != 0 && received + static_cast<uint64_t>(r) > sizeLimit)
            return {TransferEnd::TooLarge, received + static_cast<uint64_t>(r)};
        ConsumeReceived(slot, static_cast<size_t>(r));
        received += static_cast<uint64_t>(r);
        if (!rules.Take(data, static_cast<size_t>(r)))
            return {TransferEnd::WriteFailed, received};
    }
}

TransferResult ReceiveBinary(int slot, ByteSink& sink, int64_t length, uint64_t sizeLimit) {
    uint64_t received = 0;
    for (;;) {
        if (length >= 0 && received >= static_cast<uint64_t>(length))
            return {TransferEnd::Complete, received};
        const char* data = nullptr;
        const int r = PeekReceived(slot, &data);
        if (r <= 0)
            return {EndOfData(r), received};
        size_t take = static_cast<size_t>(r);
        if (length >= 0)
            take = std::min<uint64_t>(take, static_cast<uint64_t>(length) - received);
        if (sizeLimit != 0 && received + take > sizeLimit)
            return {TransferEnd::TooLarge, received + take};
        ConsumeReceived(slot, take);
        received += take;
        if (!sink.Write(data, take))
            return {TransferEnd::WriteFailed, received};
    }
}

bool CGopherItem::FetchToFile(const std::string& plusRequest, int transferType,
                              CGopherSetup& settings, const FetchTarget& target) {
    // Owns the target's descriptor from here on, and removes on every
    // failure what it wrote.
    TransferOutput output(target);
    const int slot = OpenItemConnection(*this, settings);
    if (slot < 0)
        return false;

    SendRequestField(slot, selector);
    if (!plusRequest.empty())
        SendRequestField(slot, plusRequest);
    if (!EndRequest(*this, settings, slot))
        return false;

    if (transferType != TransferAscii && transferType != TransferAsciiUnix &&
        transferType != TransferBinary) {
        ShowSorry("Invalid Transfer type");
        CloseConnection(slot);
        return false;
    }
    if (!output.Open()) {
        ShowSorry("Cannot open tmp file, check tmp directory setting");
        CloseConnection(slot);
        return false;
    }

    const uint64_t sizeLimit = settings.MaxDocumentSize;
    int64_t length = PlainLength(transferType);
    bool announced = false;
    if (!plusRequest.empty()) {
        uint64_t announcedBytes = 0;
        length = ReadPlusReplyHeader(slot, &announcedBytes);
        if (length == LengthFailure) {
            output.Discard();
            CloseConnection(slot);
            return false;
        }
        announced = length != LengthPlainReply;
        if (!announced)
            length = PlainLength(transferType);
        // The header's count saturates at 32 bits: a larger document is
        // read to its whole announced length, not cut there as if complete.
        if (length >= 0 && announcedBytes > static_cast<uint64_t>(length) &&
            announcedBytes <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            length = static_cast<int64_t>(announcedBytes);
        // A size known before the first byte: refused at once when it
        // cannot be kept.
        if (const std::string problem =
                AnnouncedSizeProblem(announcedBytes, sizeLimit, output, target.path);
            !problem.empty()) {
            output.Discard();
            CloseConnection(slot);
            ShowSorry(problem);
            return false;
        }
    }

    const TransferResult result =
        transferType == TransferBinary
            ? ReceiveBinary(slot, output, length, sizeLimit)
            : ReceiveText(slot, output, length, transferType, announced, sizeLimit);
    const SlotState state = GetSlotState(slot);
    CloseConnection(slot);
    return FinishTransfer(output, target.path, result, length, sizeLimit, state);
}

} // namespace corvane
