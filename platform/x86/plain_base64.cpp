// 32 characters a step with AVX2, on the processors that have it; the build's
// own target (SSE2 on x86_64, less on i686) has no byte shuffle, so the step
// is compiled for AVX2 alone and chosen at run time.
#include "platform/plain_base64.h"

#include <immintrin.h>

namespace {

// Both 128-bit lanes of a byte shuffle index alike.
#define CORVANE_TWICE(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)

// Each character is told by its two nibbles: a bit per class of high nibble
// that a low nibble allows, so that a character is in the alphabet exactly
// when the two tables' entries share no bit. A byte of 0x80 and above has a
// high nibble of 8 and more, which no low nibble allows.
__attribute__((target("avx2"))) bool AllInAlphabet(__m256i high, __m256i low) {
  // Classes of high nibble: 0x01 for 2 ('+' '/'), 0x02 for 3 (digits),
  // 0x04 for 4 and 6 (from 'A' and 'a'), 0x08 for 5 and 7 (to 'Z' and 'z'),
  // 0x10 for the rest, which hold no character of the alphabet.
  const __m256i highClass = CORVANE_TWICE(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,  //
                                          0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  // For each low nibble the classes that it is not allowed in.
  const __m256i lowRefuses = CORVANE_TWICE(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,  //
                                           0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i clash =
      _mm256_and_si256(_mm256_shuffle_epi8(highClass, high), _mm256_shuffle_epi8(lowRefuses, low));
  return _mm256_testz_si256(clash, clash) != 0;
}

// The six bits of each character of the alphabet: what is added to it
// depends on its high nibble alone, but for '/', which shares 2 with '+'.
__attribute__((target("avx2"))) __m256i Values(__m256i c, __m256i high) {
  const __m256i shift = CORVANE_TWICE(0, 16, 19, 4, -65, -65, -71, -71,  //
                                      0, 0, 0, 0, 0, 0, 0, 0);
  // '/' is 0x2F: its index drops from 2 to 1 (-1 where it matches).
  const __m256i index = _mm256_add_epi8(high, _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/')));
  return _mm256_add_epi8(c, _mm256_shuffle_epi8(shift, index));
}

#undef CORVANE_TWICE

__attribute__((target("avx2"))) size_t DecodeWithAvx2(const char* text, size_t runs, char* out) {
  // Within each 32-bit lane: bytes of the group's 24 bits, highest first.
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                         2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  size_t done = 0;
  for (; done < runs; ++done, text += kPlainRunCharacters, out += kPlainRunBytes) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(c, 4), nibble);
    // White space, pads and every other byte outside the alphabet are the
    // caller's, who decodes them by the lenient rule.
    if (!AllInAlphabet(high, _mm256_and_si256(c, nibble))) break;
    // Pairs of sextets into 12 bits, pairs of those into a group's 24.
    const __m256i pairs = _mm256_maddubs_epi16(Values(c, high), _mm256_set1_epi32(0x01400140));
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
