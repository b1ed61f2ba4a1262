/*
 * Turns a buffer into two bitmaps, one for tabs and one for line feeds, with one bit for each
 * byte. Where SSE2 is available, whole blocks of 64 bytes are done 16 at a time, and the scalar
 * loop does what is left; without it, the scalar loop does everything.
 */
#include "retrieval/separator_marks.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

// Needs a count of at most 64, since a wider shift is undefined.
uint64_t Marks(const char* bytes, size_t count, char c) {
    uint64_t bits = 0;
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] == c)
            bits |= uint64_t{1} << i;
    return bits;
}

} // namespace

void SeparatorMarks::Mark(const char* bytes, size_t count) {
    count_ = count;
    // Rounds up: 130 bytes take 3 words, the last with 2 bits in use.
    const size_t words = (count + 63) / 64;
    // Resizing keeps old words, but the loops below assign every one of them.
    tabs_.resize(words);
    lineFeeds_.resize(words);
    size_t word = 0;
    size_t i = 0;
#ifdef __SSE2__
    // Each 16 bytes loaded once, compared with both.
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; i + 64 <= count; i += 64, ++word) {
        uint64_t tabBits = 0;
        uint64_t lineFeedBits = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16 * part));
            const int shift = 16 * part;
            // Each mask holds 16 bits; part 2, for example, fills bits 32 to 47.
            tabBits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)))}
                       << shift;
            lineFeedBits |=
                uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed)))}
                << shift;
        }
        tabs_[word] = tabBits;
        lineFeeds_[word] = lineFeedBits;
    }
#endif
    for (; i < count; i += 64, ++word) {
        const size_t n = count - i < 64 ? count - i : 64;
        tabs_[word] = Marks(bytes + i, n, '\t');
        lineFeeds_[word] = Marks(bytes + i, n, '\n');
    }
}

} // namespace corvane
