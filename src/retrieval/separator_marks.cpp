#include "retrieval/separator_marks.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

#ifdef __SSE2__
// Bit i: bytes[i] == c, for 64 bytes.
uint64_t Marks64(const char* bytes, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))}
                << (16 * part);
    }
    return bits;
}
#endif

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
    const size_t words = (count + 63) / 64;
    tabs_.resize(words);
    lineFeeds_.resize(words);
    size_t word = 0;
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 64 <= count; i += 64, ++word) {
        tabs_[word] = Marks64(bytes + i, '\t');
        lineFeeds_[word] = Marks64(bytes + i, '\n');
    }
#endif
    for (; i < count; i += 64, ++word) {
        const size_t n = count - i < 64 ? count - i : 64;
        tabs_[word] = Marks(bytes + i, n, '\t');
        lineFeeds_[word] = Marks(bytes + i, n, '\n');
    }
}

} // namespace corvane
