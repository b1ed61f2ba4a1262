#include "browser/text_lines.h"

#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

constexpr size_t kNoLine = SIZE_MAX;
// How far ahead one search for a CR looks: a text without CRs is searched
// once per this many bytes, not once per line.
constexpr size_t kCarriageReturnLookahead = 64 * 1024;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes a character that starts with `lead` takes, and the range its
// second byte must lie in (so that no overlong form, surrogate or value
// above U+10FFFF passes); 0 for a byte that starts none.
struct Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead LeadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF)
        return {2};
    if (c == 0xE0)
        return {3, 0xA0, 0xBF};
    if (c == 0xED)
        return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF)
        return {3};
    if (c == 0xF0)
        return {4, 0x90, 0xBF};
    if (c == 0xF4)
        return {4, 0x80, 0x8F};
    if (c >= 0xF1 && c <= 0xF3)
        return {4};
    return {};
}

} // namespace

Utf8Check CheckUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = LeadOf(p[i]);
        if (lead.length == 0)
            return {i, true};
        for (int k = 1; k < lead.length; ++k) {
            if (i + size_t(k) >= n)
                return {i, false};
            const unsigned char c = p[i + size_t(k)];
            const bool fits = k == 1 ? c >= lead.low && c <= lead.high : IsContinuation(c);
            if (!fits)
                return {i, true};
        }
        i += size_t(lead.length);
    }
    return {n, false};
}

TextLines::TextLines(std::string_view bytes) : bytes_(bytes) {
    checkpoints_.push_back(0);
}

size_t TextLines::BreakIn(size_t from, size_t to) const {
    const char* base = bytes_.data();
    const void* lf = std::memchr(base + from, '\n', to - from);
    const size_t end = lf ? size_t(static_cast<const char*>(lf) - base) : to;
    const bool crKnown = crUntil_ < bytes_.size() && bytes_[crUntil_] == '\r';
    if (from < crFrom_ || from > crUntil_ || (end > crUntil_ && !crKnown)) {
        const size_t lookTo =
            std::min(bytes_.size(), std::max(end, from + kCarriageReturnLookahead));
        const void* cr = std::memchr(base + from, '\r', lookTo - from);
        crFrom_ = from;
        crUntil_ = cr ? size_t(static_cast<const char*>(cr) - base) : lookTo;
    }
    return std::min(crUntil_, end);
}

size_t TextLines::NextStart(size_t start) const {
    const size_t size = bytes_.size();
    const size_t capEnd = std::min(size, start + kLongestLine);
    // A break right after the longest line still ends it.
    const size_t searchEnd = std::min(size, capEnd + 1);
    const size_t at = BreakIn(start, searchEnd);
    if (at < searchEnd) {
        if (bytes_[at] == '\r' && at + 1 < size && bytes_[at + 1] == '\n')
            return at + 2;
        return at + 1;
    }
    if (capEnd == size)
        return kNoLine;
    // Cut before the character that straddles the length.
    size_t cut = capEnd;
    for (int k = 0;
         k < 3 && cut > start + 1 && IsContinuation(static_cast<unsigned char>(bytes_[cut])); ++k)
        --cut;
    return cut;
}

void TextLines::AddStart(size_t start) {
    if (starts_ % kStride == 0)
        checkpoints_.push_back(start);
    ++starts_;
    pending_ = start;
}

bool TextLines::IndexMore(size_t budget) {
    if (complete_)
        return true;
    const size_t limit = budget > bytes_.size() - pending_ ? bytes_.size() : pending_ + budget;
    while (!complete_ && pending_ < limit) {
        const size_t next = NextStart(pending_);
        if (next == kNoLine) {
            longest_ = std::max(longest_, bytes_.size() - pending_);
            complete_ = true;
        } else {
            longest_ = std::max(longest_, next - pending_);
            AddStart(next);
        }
    }
    if (pending_ >= bytes_.size())
        complete_ = true;
    CheckEncodingUpTo(complete_ ? bytes_.size() : pending_);
    return complete_;
}

void TextLines::IndexUpTo(size_t offset) {
    constexpr size_t kStep = 1u << 20;
    while (!complete_ && pending_ <= offset)
        IndexMore(kStep);
}

void TextLines::CheckEncodingUpTo(size_t end) {
    if (!utf8_ || end <= checked_)
        return;
    const Utf8Check check = CheckUtf8(bytes_.substr(checked_, end - checked_));
    checked_ += check.valid;
    // A character cut off by the end of the text is invalid too.
    if (check.invalid || (complete_ && checked_ < bytes_.size()))
        utf8_ = false;
}

bool TextLines::HasByteOrderMark() const {
    return utf8_ && bytes_.substr(0, 3) == "\xEF\xBB\xBF";
}

size_t TextLines::LineStart(int64_t line) const {
    if (line <= 0)
        return 0;
    line = std::min(line, starts_ - 1);
    const auto block = static_cast<size_t>(line / kStride);
    size_t start = checkpoints_[block];
    for (int64_t i = int64_t(block) * kStride; i < line; ++i)
        start = NextStart(start);
    return start;
}

size_t TextLines::NextLineStart(int64_t line) const {
    if (line + 1 >= starts_)
        return bytes_.size();
    return LineStart(line + 1);
}

size_t TextLines::LineEnd(int64_t line) const {
    if (line + 1 >= starts_)
        return bytes_.size();
    const size_t start = LineStart(line);
    const size_t next = NextStart(start);
    if (bytes_[next - 1] == '\n') {
        const size_t end = next - 1;
        return end > start && bytes_[end - 1] == '\r' ? end - 1 : end;
    }
    return bytes_[next - 1] == '\r' ? next - 1 : next;
}

int64_t TextLines::LineOf(size_t offset) const {
    const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), uint64_t(offset));
    const auto block = static_cast<size_t>(after - checkpoints_.begin() - 1);
    int64_t line = int64_t(block) * kStride;
    size_t start = checkpoints_[block];
    const int64_t last = std::max<int64_t>(0, LineCount() - 1);
    while (line < last) {
        const size_t next = NextStart(start);
        if (next == kNoLine || next > offset)
            break;
        start = next;
        ++line;
    }
    return std::min(line, last);
}

} // namespace corvane
