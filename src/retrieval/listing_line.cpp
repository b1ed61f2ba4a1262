#include "retrieval/listing_line.h"

#include "items/utf8_text.h"
#include "net/connection_table.h"
#include "platform/decimal.h"

#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

[[gnu::noinline]] std::string_view CutLong(std::string_view text, size_t limit) {
    return text.substr(0, CutOnCharacter(text, limit));
}

// `text` cut to `limit` bytes on a character boundary; the usual short
// field is taken as it is, inline.
std::string_view Kept(std::string_view text, size_t limit) {
    return text.size() <= limit ? text : CutLong(text, limit);
}

// The port field as ParseDecimal16 reads it, with the usual few digits
// taken without a call.
uint16_t Port(std::string_view text) {
    if (text.empty() || text.size() > 4)
        return static_cast<uint16_t>(ParseDecimal16(text));
    uint16_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return static_cast<uint16_t>(ParseDecimal16(text));
        value = static_cast<uint16_t>(value * 10 + (c - '0'));
    }
    return value;
}

} // namespace

void ListingLine::Clear() {
    std::fill(std::begin(stored_), std::end(stored_), 0);
    std::fill(std::begin(fed_), std::end(fed_), 0);
    tabs_ = 0;
    lastWasCr_ = false;
}

void ListingLine::Feed(const char* bytes, size_t count) {
    if (count == 0)
        return;
    lastWasCr_ = bytes[count - 1] == '\r';
    while (count > 0) {
        // Fields 1 to 3 end at a tab; the rest of the line keeps its tabs.
        const char* tab = tabs_ < kFields - 1
                              ? static_cast<const char*>(std::memchr(bytes, '\t', count))
                              : nullptr;
        const size_t take = tab ? static_cast<size_t>(tab - bytes) : count;
        const int f = tabs_;
        const size_t room = capacity_[f] - stored_[f];
        const size_t keep = std::min(room, take);
        std::memcpy(field_[f] + stored_[f], bytes, keep);
        stored_[f] += keep;
        fed_[f] += take;
        if (!tab)
            break;
        ++tabs_;
        bytes += take + 1;
        count -= take + 1;
    }
}

void ListingLine::DropLineEndCr() {
    // The CR of a CR LF belongs to the line end, not to the last field.
    const int f = tabs_;
    if (lastWasCr_ && fed_[f] > 0 && fed_[f] == stored_[f])
        --stored_[f], --fed_[f];
}

void ListingLine::SplitInPlace(const char* bytes, size_t count) {
    const char* end = bytes + count;
    tabs_ = 0;
    while (tabs_ < kFields - 1) {
        const void* tab = std::memchr(bytes, '\t', static_cast<size_t>(end - bytes));
        if (!tab)
            break;
        const char* at = static_cast<const char*>(tab);
        text_[tabs_++] = std::string_view(bytes, static_cast<size_t>(at - bytes));
        bytes = at + 1;
    }
    text_[tabs_] = std::string_view(bytes, static_cast<size_t>(end - bytes));
    for (int f = tabs_ + 1; f < kFields; ++f)
        text_[f] = std::string_view();
}

void ListingLine::UseFieldBuffers() {
    for (int f = 0; f < kFields; ++f)
        text_[f] = f <= tabs_ ? std::string_view(field_[f], stored_[f]) : std::string_view();
}

LineEnd ListingLine::Read(int slot) {
    // Most lines lie whole in the receive buffer: their fields are used where
    // they lie, until the next read on the slot. A line that runs past the
    // buffer, or is longer than a piece, is read piece by piece below.
    const char* data = nullptr;
    const int buffered = PeekReceived(slot, &data);
    if (buffered <= 0) {
        Clear();
        return buffered == 0 ? LineEnd::NoLine : LineEnd::NoLineStop;
    }
    const size_t window = std::min(static_cast<size_t>(buffered), kPieceBuffer - 1);
    if (const void* lineFeed = std::memchr(data, '\n', window)) {
        const size_t length = static_cast<size_t>(static_cast<const char*>(lineFeed) - data);
        ConsumeReceived(slot, length + 1);
        SplitInPlace(data, length > 0 && data[length - 1] == '\r' ? length - 1 : length);
        return LineEnd::LineFeed;
    }
    const int r = ReadLine(slot, piece_, sizeof piece_);
    if (r > 0 && piece_[r - 1] == '\n') {
        size_t n = static_cast<size_t>(r - 1);
        if (n > 0 && piece_[n - 1] == '\r')
            --n;
        SplitInPlace(piece_, n);
        return LineEnd::LineFeed;
    }
    Clear();
    if (r == 0)
        return LineEnd::NoLine;
    if (r < 0)
        return LineEnd::NoLineStop;
    Feed(piece_, static_cast<size_t>(r - 1));
    return ReadRest(slot, true);
}

LineEnd ListingLine::ReadRest(int slot, bool any) {
    for (;;) {
        const int r = ReadLine(slot, piece_, sizeof piece_);
        LineEnd end = LineEnd::LineFeed;
        if (r == 0)
            end = any ? LineEnd::EndOfData : LineEnd::NoLine;
        else if (r < 0)
            end = any ? LineEnd::Stopped : LineEnd::NoLineStop;
        if (r <= 0) {
            UseFieldBuffers();
            return end;
        }
        any = true;
        const size_t n = static_cast<size_t>(r - 1);
        const bool lineFeed = piece_[n] == '\n';
        // A CR that ends a piece pairs with the line feed that may follow.
        Feed(piece_, n);
        if (lineFeed) {
            DropLineEndCr();
            UseFieldBuffers();
            return LineEnd::LineFeed;
        }
    }
}

std::string_view ListingLine::InfoText() {
    // The line's text, its tabs as blanks.
    size_t length = 0;
    for (int f = 0; f <= tabs_ && length < sizeof info_; ++f) {
        if (f > 0)
            info_[length++] = ' ';
        const size_t n = std::min(text_[f].size(), sizeof info_ - length);
        std::memcpy(info_ + length, text_[f].data(), n);
        length += n;
    }
    return Kept(std::string_view(info_, length), kDisplayNameLimit);
}

LineVerdict ListingLine::Judge(LineEnd end, Form form, EntryFields& entry) {
    entry = EntryFields{};
    if (end == LineEnd::NoLine || end == LineEnd::NoLineStop)
        return LineVerdict::EndOfListing;
    // A line the data or a stop broke off is kept only with all its fields
    // and only when the data ended (a stop loses what the piece held).
    const bool whole = end == LineEnd::LineFeed;
    if (!whole && (end == LineEnd::Stopped || tabs_ < kFields - 1))
        return LineVerdict::Cut;

    std::string_view first = text_[0];
    size_t skipped = 0;
    if (form != Form::Listing) {
        while (skipped < first.size() && IsSpace(first[skipped]))
            ++skipped;
        first.remove_prefix(skipped);
        if (first.empty())
            return LineVerdict::EndOfListing;
    }
    if (!first.empty() && first.front() == '.')
        return LineVerdict::EndOfListing;

    if (tabs_ < kFields - 1) {
        if (form == Form::HeaderItem)
            return LineVerdict::Cut;
        entry.type = 'i';
        const std::string_view text = InfoText();
        entry.displayName = text.substr(std::min(skipped, text.size()));
        entry.port = 0;
        return LineVerdict::Entry;
    }
    // An empty field leaves the terminator as the type, as a field buffer holds it.
    entry.type = first.empty() ? '\0' : first.front();
    if (!first.empty())
        first.remove_prefix(1);
    entry.displayName = Kept(first, kDisplayNameLimit);
    entry.selector = Kept(text_[1], kSelectorFieldLimit);
    entry.host = Kept(text_[2], kHostFieldLimit);

    std::string_view rest = Kept(text_[3], kRestOfLineLimit);
    if (!whole && rest.empty())
        return LineVerdict::Entry; // port 70, no mark
    // A short field: found without a call.
    size_t tab = 0;
    while (tab < rest.size() && rest[tab] != '\t')
        ++tab;
    if (tab < rest.size()) {
        entry.mark = tab + 1 < rest.size() ? rest[tab + 1] : '\0';
        rest = rest.substr(0, tab);
    }
    entry.port = Port(rest);
    return LineVerdict::Entry;
}

} // namespace corvane
