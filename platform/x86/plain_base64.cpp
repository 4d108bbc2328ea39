// 32 characters a step with AVX2, on the processors that have it; the build's
// own target (SSE2 on x86_64, less on i686) has no byte shuffle, so the step
// is compiled for AVX2 alone and chosen at run time.
#include "platform/plain_base64.h"

#include <immintrin.h>

namespace {

// Signed byte comparisons serve as unsigned ones once both sides are moved
// by 0x80: (c - low) < count as unsigned tells c in [low, low + count).
__attribute__((target("avx2"))) __m256i InRange(__m256i c, char low, int count) {
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i offset = _mm256_xor_si256(_mm256_sub_epi8(c, _mm256_set1_epi8(low)), bias);
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + count)), offset);
}

__attribute__((target("avx2"))) __m256i Equal(__m256i c, char value) {
  return _mm256_cmpeq_epi8(c, _mm256_set1_epi8(value));
}

__attribute__((target("avx2"))) __m256i When(__m256i mask, __m256i value) {
  return _mm256_and_si256(mask, value);
}

// Each character's six bits, 0 for a byte outside the alphabet.
__attribute__((target("avx2"))) __m256i Values(__m256i c) {
  __m256i v = When(InRange(c, 'A', 26), _mm256_sub_epi8(c, _mm256_set1_epi8('A')));
  v = _mm256_or_si256(v, When(InRange(c, 'a', 26), _mm256_sub_epi8(c, _mm256_set1_epi8('a' - 26))));
  v = _mm256_or_si256(v, When(InRange(c, '0', 10), _mm256_add_epi8(c, _mm256_set1_epi8(52 - '0'))));
  v = _mm256_or_si256(v, When(Equal(c, '+'), _mm256_set1_epi8(62)));
  return _mm256_or_si256(v, When(Equal(c, '/'), _mm256_set1_epi8(63)));
}

__attribute__((target("avx2"))) size_t DecodeWithAvx2(const char* text, size_t runs, char* out) {
  // Within each 32-bit lane: bytes of the group's 24 bits, highest first.
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                         2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  size_t done = 0;
  for (; done < runs; ++done, text += kPlainRunCharacters, out += kPlainRunBytes) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
    // White space ("C" locale: space and 9 to 13) and pads need the caller.
    const __m256i careful =
        _mm256_or_si256(_mm256_or_si256(Equal(c, ' '), Equal(c, '=')), InRange(c, '\t', 5));
    if (_mm256_movemask_epi8(careful) != 0) break;
    // Pairs of sextets into 12 bits, pairs of those into a group's 24.
    const __m256i pairs = _mm256_maddubs_epi16(Values(c), _mm256_set1_epi32(0x01400140));
    const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    const __m256i bytes = _mm256_shuffle_epi8(groups, order);
    // Twelve bytes from each half; the second store covers the first's tail.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(bytes, 1));
  }
  return done;
}

// Asked once, when the library loads; the processor's features are set up
// first, since this may run before the runtime's own constructors.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace

size_t DecodePlainBase64Runs(const char* text, size_t runs, char* out) {
  return kHasAvx2 ? DecodeWithAvx2(text, runs, out) : 0;
}
