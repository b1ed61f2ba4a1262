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

// The port field as ParsePort reads it, with the usual few digits taken
// without a call.
uint16_t Port(std::string_view text) {
    if (text.empty() || text.size() > 4)
        return ParsePort(text);
    uint16_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return ParsePort(text);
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
    if (typeFirst_ && tabs_ == 0 && fed_[0] == 0) {
        // The type byte, even a tab.
        field_[0][0] = bytes[0];
        stored_[0] = fed_[0] = 1;
        ++bytes;
        --count;
    }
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
    // The type byte, even a tab, belongs to the first field.
    const char* from = typeFirst_ && count > 0 ? bytes + 1 : bytes;
    while (tabs_ < kFields - 1) {
        const void* tab = std::memchr(from, '\t', static_cast<size_t>(end - from));
        if (!tab)
            break;
        const char* at = static_cast<const char*>(tab);
        text_[tabs_++] = std::string_view(bytes, static_cast<size_t>(at - bytes));
        bytes = from = at + 1;
    }
    text_[tabs_] = std::string_view(bytes, static_cast<size_t>(end - bytes));
    for (int f = tabs_ + 1; f < kFields; ++f)
        text_[f] = std::string_view();
}

void ListingLine::UseFieldBuffers() {
    for (int f = 0; f < kFields; ++f)
        text_[f] = f <= tabs_ ? std::string_view(field_[f], stored_[f]) : std::string_view();
}

bool ListingLine::TakeWholeLine() {
    const char* const bytes = window_ + taken_;
    const size_t count = std::min(windowSize_ - taken_, kPieceBuffer - 1);
    size_t lineFeed = 0;
    if (batched_) {
        SeparatorMarks::Cursor lineFeeds = marks_.LineFeeds(taken_);
        lineFeed = marks_.Next(lineFeeds) - taken_;
        if (lineFeed >= count)
            return false;
    } else if (const void* found = std::memchr(bytes, '\n', count)) {
        lineFeed = static_cast<size_t>(static_cast<const char*>(found) - bytes);
    } else {
        return false;
    }
    taken_ += lineFeed + 1;
    SplitInPlace(bytes, lineFeed > 0 && bytes[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed);
    return true;
}

bool ListingLine::TakeListingEntry(EntryFields& entry) {
    // The common entry, whole in a batched window, with every field within
    // its limit; anything else is left to Read and Judge.
    if (taken_ >= windowSize_)
        return false;
    const char* const bytes = window_ + taken_;
    const size_t count = std::min(windowSize_ - taken_, kPieceBuffer - 1);
    size_t lineFeed = 0;
    size_t tab[kFields];
    uint64_t tabWord = 0;
    uint64_t lineFeedWord = 0;
    marks_.Word(taken_, tabWord, lineFeedWord);
    if (lineFeedWord != 0) {
        // The usual line, shorter than 64 bytes: its marks lie in one word.
        lineFeed = static_cast<size_t>(__builtin_ctzll(lineFeedWord));
        uint64_t before = tabWord & ((uint64_t{1} << lineFeed) - 1);
        for (size_t& at : tab) {
            at = before != 0 ? static_cast<size_t>(__builtin_ctzll(before)) : lineFeed;
            before &= before - 1;
        }
    } else {
        SeparatorMarks::Cursor lineFeeds = marks_.LineFeeds(taken_);
        lineFeed = marks_.Next(lineFeeds) - taken_;
        SeparatorMarks::Cursor tabBits = marks_.Tabs(taken_);
        for (size_t& at : tab)
            at = marks_.Next(tabBits) - taken_;
    }
    // Three tabs before the line feed, which lies in the window.
    if (tab[2] >= lineFeed || lineFeed >= count || tab[0] == 0 || bytes[0] == '.')
        return false;
    const size_t restTab = std::min(tab[3], lineFeed);
    const size_t end = bytes[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
    const size_t nameLength = tab[0] - 1;
    const size_t selectorLength = tab[1] - tab[0] - 1;
    const size_t hostLength = tab[2] - tab[1] - 1;
    const size_t rest = tab[2] + 1;
    if (nameLength > kDisplayNameLimit || selectorLength > kSelectorFieldLimit ||
        hostLength > kHostFieldLimit || end - rest > kRestOfLineLimit)
        return false;
    entry.type = bytes[0];
    entry.displayName = std::string_view(bytes + 1, nameLength);
    entry.selector = std::string_view(bytes + tab[0] + 1, selectorLength);
    entry.host = std::string_view(bytes + tab[1] + 1, hostLength);
    const size_t portEnd = restTab < lineFeed ? restTab : end;
    entry.mark = restTab + 1 < end ? bytes[restTab + 1] : '\0';
    entry.port = Port(std::string_view(bytes + rest, portEnd - rest));
    taken_ += lineFeed + 1;
    return true;
}

LineVerdict ListingLine::ReadListingEntry(int slot, EntryFields& entry, LineEnd& end) {
    if (batched_ && slot == slot_ && TakeListingEntry(entry)) {
        end = LineEnd::LineFeed;
        return LineVerdict::Entry;
    }
    end = Read(slot, true);
    return Judge(end, Form::Listing, entry);
}

void ListingLine::Settle() {
    if (taken_ > 0)
        ConsumeReceived(slot_, taken_);
    window_ = nullptr;
    windowSize_ = 0;
    taken_ = 0;
}

LineEnd ListingLine::Read(int slot, bool typeFirst) {
    typeFirst_ = typeFirst;
    // Most lines lie whole in the receive buffer: their fields are used where
    // they lie, until the next read on the slot. A line that runs past the
    // buffer, or is longer than a piece, is read piece by piece below.
    // What is left of a batched window, when it holds no whole line, starts
    // the piece-wise read at once: peeking would give the same bytes again.
    const bool inWindow = batched_ && slot == slot_ && taken_ < windowSize_;
    if (inWindow && TakeWholeLine())
        return LineEnd::LineFeed;
    Settle();
    slot_ = slot;
    if (!inWindow) {
        const char* data = nullptr;
        const int buffered = PeekReceived(slot, &data);
        if (buffered <= 0) {
            Clear();
            return buffered == ToInt(ReadResult::EndOfData) ? LineEnd::NoLine : LineEnd::NoLineStop;
        }
        window_ = data;
        windowSize_ = static_cast<size_t>(buffered);
        if (batched_)
            marks_.Mark(window_, windowSize_);
        if (TakeWholeLine()) {
            if (!batched_)
                Settle();
            return LineEnd::LineFeed;
        }
        Settle();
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
    if (r == ToInt(ReadResult::EndOfData))
        return LineEnd::NoLine;
    if (r < 0)
        return LineEnd::NoLineStop;
    Feed(piece_, static_cast<size_t>(r - 1));
    return ReadRest(slot);
}

LineEnd ListingLine::ReadRest(int slot) {
    for (;;) {
        const int r = ReadLine(slot, piece_, sizeof piece_);
        if (r <= 0) {
            UseFieldBuffers();
            return r == ToInt(ReadResult::EndOfData) ? LineEnd::EndOfData : LineEnd::Stopped;
        }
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
    if (typeFirst_ && length > 0 && info_[0] == '\t')
        info_[0] = ' ';
    return Kept(std::string_view(info_, length), kDisplayNameLimit);
}

LineVerdict ListingLine::Judge(LineEnd end, Form form, EntryFields& entry) {
    entry = EntryFields{};
    if (end == LineEnd::NoLine || end == LineEnd::NoLineStop)
        return LineVerdict::EndOfListing;
    // A listing line the data or a stop broke off is kept only up to its
    // host field at least and only when the data ended (a stop loses what
    // the piece held); without a rest of line it gets port 70. A header
    // item needs the rest of its line.
    const bool whole = end == LineEnd::LineFeed;
    const int tabsNeeded = form == Form::HeaderItem ? kFields - 1 : kFields - 2;
    if (!whole && (end == LineEnd::Stopped || tabs_ < tabsNeeded ||
                   (tabs_ == kFields - 2 && text_[2].empty())))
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

    if (whole && tabs_ < kFields - 1) {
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
