#include "retrieval/separator_marks.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

#ifdef __SSE2__
uint64_t SeparatorsIn16(const char* bytes) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i found =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return static_cast<uint32_t>(_mm_movemask_epi8(found));
}
#endif

uint64_t SeparatorsIn(const char* bytes, size_t count) {
    uint64_t bits = 0;
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] == '\t' || bytes[i] == '\n')
            bits |= uint64_t{1} << i;
    return bits;
}

} // namespace

void SeparatorMarks::Mark(const char* bytes, size_t count) {
    count_ = count;
    words_.resize((count + 63) / 64);
    size_t word = 0;
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 64 <= count; i += 64, ++word)
        words_[word] = SeparatorsIn16(bytes + i) | SeparatorsIn16(bytes + i + 16) << 16 |
                       SeparatorsIn16(bytes + i + 32) << 32 | SeparatorsIn16(bytes + i + 48) << 48;
#endif
    for (; i < count; i += 64, ++word)
        words_[word] = SeparatorsIn(bytes + i, count - i < 64 ? count - i : 64);
}

} // namespace corvane
