#include "net/document_transfer.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/item_request.h"
#include "platform/decimal.h"
#include "platform/desktop.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <strings.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr int kHeaderLineSize = 255;
constexpr int kTextLineSize = 512;
constexpr int kBinaryBlock = 1400;
// The output file's buffer: one write call per this many bytes.
constexpr size_t kFileBufferSize = 256 * 1024;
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

std::string ErrorHeading(const std::string& line) {
    std::string rest = line.size() > 2 ? line.substr(2) : std::string();
    switch (ParseDecimal(rest)) {
    case 1:
        return "(Error 1)  Item is not available.\n";
    case 2:
        return "(Error 2)  Try again alter.\n";
    case 3:
        return "(Error 3)  Item has moved to:- \n";
    default:
        return "(Unknown Error " + rest + ")\n";
    }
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

int32_t ReadPlusReplyHeader(int slot, std::string* plainLine) {
    char buffer[kHeaderLineSize];
    int r = ReadLine(slot, buffer, sizeof buffer);
    if (r <= 0)
        return LengthFailure;
    if (plainLine && buffer[0] != '+' && buffer[0] != '-') {
        plainLine->assign(buffer, static_cast<size_t>(buffer[r - 1] == '\n' ? r : r - 1));
        return LengthToClose;
    }
    std::string line(buffer, CutLength(buffer, r));

    if (!line.empty() && line[0] == '-') {
        std::string text = ErrorHeading(line);
        for (;;) {
            r = ReadLine(slot, buffer, sizeof buffer);
            if (r <= 0)
                break;
            size_t length = CutLength(buffer, r);
            if (length == 1 && buffer[0] == '.')
                break;
            if (text.size() + length + 1 > kErrorTextLimit)
                continue;
            text.append(buffer, length);
            text += '\n';
        }
        ShowSorry(text);
        return LengthFailure;
    }
    if (line.size() > 1 && line[1] == '-')
        return ParseDecimal(line.substr(2)) == 1 ? LengthDotTerminated : LengthToClose;
    if (!line.empty() && line[0] == '+') {
        int32_t count = ParseDecimal(line.substr(1));
        // A negative count is no count: read to the close.
        return count < 0 ? LengthToClose : count;
    }
    return LengthToClose;
}

void ReceiveText(int slot, std::FILE* file, int32_t length, int transferType) {
    const char* lineEnd = transferType == TransferAscii ? "\r\n" : "\n";
    const size_t lineEndLength = std::strlen(lineEnd);
    // Room for the line end after the longest piece.
    char buffer[kTextLineSize + 2];
    for (;;) {
        int r = ReadLine(slot, buffer, kTextLineSize);
        if (r <= 0)
            return;
        size_t n = CutLength(buffer, r);
        if (length == LengthDotTerminated && buffer[0] == '.') {
            if (n == 1)
                return;
            if (n == 2 && buffer[1] == '.')
                n = 1;
        }
        std::memcpy(buffer + n, lineEnd, lineEndLength);
        fwrite_unlocked(buffer, 1, n + lineEndLength, file);
    }
}

void ReceiveBinary(int slot, std::FILE* file, int32_t length) {
    char block[kBinaryBlock];
    if (length < 0) {
        for (;;) {
            int r = ReadBytes(slot, block, kBinaryBlock);
            if (r <= 0)
                return;
            if (fwrite_unlocked(block, 1, static_cast<size_t>(r), file) < static_cast<size_t>(r))
                return;
        }
    }
    int32_t remaining = length;
    while (remaining > 0) {
        int r = ReadBytes(slot, block, remaining < kBinaryBlock ? remaining : kBinaryBlock);
        if (r <= 0)
            return;
        if (fwrite_unlocked(block, 1, static_cast<size_t>(r), file) < static_cast<size_t>(r))
            return;
        remaining -= r;
    }
}

bool CGopherItem::FetchToFile(const std::string& plusRequest, int transferType,
                              CGopherSetup& settings, const std::string& path) {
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
    // One buffer per transfer: transfers nest inside each other's waits.
    std::unique_ptr<char[]> fileBuffer(new (std::nothrow) char[kFileBufferSize]);
    std::FILE* file = nullptr;
    int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        file = fdopen(fd, "wb");
        if (!file)
            close(fd);
        else if (fileBuffer)
            setvbuf(file, fileBuffer.get(), _IOFBF, kFileBufferSize);
    }
    if (!file) {
        ShowSorry("Cannot open tmp file, check tmp directory setting");
        CloseConnection(slot);
        return false;
    }

    int32_t length;
    if (!plusRequest.empty()) {
        length = ReadPlusReplyHeader(slot);
        if (length == LengthFailure) {
            std::fclose(file);
            unlink(path.c_str());
            CloseConnection(slot);
            return false;
        }
    } else {
        length = transferType == TransferBinary ? LengthToClose : LengthDotTerminated;
    }

    if (transferType == TransferBinary)
        ReceiveBinary(slot, file, length);
    else
        ReceiveText(slot, file, length, transferType);

    if (IsAborted(slot)) {
        std::fclose(file);
        CloseConnection(slot);
        unlink(path.c_str());
        return false;
    }
    CloseConnection(slot);
    std::fclose(file);
    return true;
}

} // namespace corvane
