// The processor's wide Base64 steps: they decode a run exactly as four
// characters a group would, and stop before the first run that holds
// anything but the alphabet, which the caller then decodes by its own rule.
#include "platform/plain_base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Whether this build and processor take runs at all; elsewhere none is taken.
bool TakesRuns() {
#if defined(WIDE_BASE64_STEPS)
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

std::string GroupsDecoded(const std::string& text) {
  std::string out;
  for (size_t at = 0; at + 4 <= text.size(); at += 4) {
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) group = group << 6 | kAlphabet.find(text[at + k]);
    for (int shift : {16, 8, 0}) out += static_cast<char>(group >> shift);
  }
  return out;
}

// Every character of the alphabet at every place of a run, in turn.
std::string PlainText(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += kAlphabet[(i * 37 + i / 64) % 64];
  return text;
}

TEST(PlainBase64Runs, DecodeRunsUpToTheFirstThatIsNotPlain) {
  struct Case {
    const char* what;
    size_t length;     // of a plain text...
    size_t changedAt;  // ...with this character replaced (npos: none)
    char replacement;
    size_t runsTaken;  // where the processor has wide steps
  };
  constexpr size_t kNone = std::string::npos;
  const Case cases[] = {
      {"no run", 31, kNone, 0, 0},
      {"one run", 32, kNone, 0, 1},
      {"one run and a part", 33, kNone, 0, 1},
      {"runs to the last byte", 32 * 5, kNone, 0, 5},
      {"runs and a part", 32 * 5 - 1, kNone, 0, 4},
      {"space first", 96, 0, ' ', 0},
      {"line end at a run's end", 96, 63, '\n', 1},
      {"line end at the next run's start", 96, 64, '\r', 2},
      {"each white space", 96, 40, '\t', 1},
      {"vertical tab", 96, 40, '\v', 1},
      {"form feed", 96, 40, '\f', 1},
      {"pad in the middle", 96, 45, '=', 1},
      {"pad at the end", 96, 95, '=', 2},
      {"stray '-'", 96, 70, '-', 2},
      {"stray '_'", 96, 33, '_', 1},
      {"stray '.'", 96, 31, '.', 0},
      {"NUL", 96, 50, '\0', 1},
      {"byte 0x80", 96, 10, '\x80', 0},
      {"byte 0xFF", 96, 90, '\xFF', 2},
      {"byte 0xAF, '/' with the high bit", 96, 90, '\xAF', 2},
      {"byte 0xAB, '+' with the high bit", 96, 90, '\xAB', 2},
      {"'@' before 'A'", 96, 64, '@', 2},
      {"'[' after 'Z'", 96, 64, '[', 2},
      {"'`' before 'a'", 96, 64, '`', 2},
      {"'{' after 'z'", 96, 64, '{', 2},
      {"':' after '9'", 96, 64, ':', 2},
      {"',' between '+' and '/'", 96, 64, ',', 2},
  };
  for (const Case& c : cases) {
    std::string text = PlainText(c.length);
    if (c.changedAt != kNone) text[c.changedAt] = c.replacement;
    const size_t runs = c.length / kPlainRunCharacters;
    // Filled, so that a byte the steps should have put and did not shows.
    std::vector<char> out(runs * kPlainRunBytes + kPlainRunSlack, '\x55');
    const size_t taken = DecodePlainBase64Runs(text.data(), runs, out.data());
    EXPECT_EQ(taken, TakesRuns() ? c.runsTaken : 0) << c.what;
    const size_t characters = std::min(taken, c.runsTaken) * kPlainRunCharacters;
    EXPECT_EQ(std::string(out.data(), characters / 4 * 3),
              GroupsDecoded(text.substr(0, characters)))
        << c.what;
  }
}

}  // namespace
