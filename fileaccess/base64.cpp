#include "fileaccess/base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> InverseOfAlphabet() {
  std::array<int8_t, 256> table{};
  for (int8_t value = 0; kAlphabet[value] != '\0'; ++value) {
    table[static_cast<unsigned char>(kAlphabet[value])] = value;
  }
  return table;
}

// Every byte outside the alphabet, the pad character included, decodes as 0.
constexpr std::array<int8_t, 256> decvt = InverseOfAlphabet();

// The "C" locale's white space; bytes of UTF-8 sequences never count.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first character at or after `position` that is not white space, or null
// when the text ends first.
const char* skip_ws(const char* position, const char* end) {
  if (position == nullptr) return nullptr;
  while (position != end && IsSpace(*position)) ++position;
  return position == end ? nullptr : position;
}

int v(const char* c) { return decvt[static_cast<unsigned char>(*c)]; }

}  // namespace

std::string decode_b64(const char* data, uint32_t length) {
  std::string out;
  if (data == nullptr || length == 0) return out;
  out.reserve(length / 4 * 3 + 2);
  const char* const end = data + length;
  const char* position = data;
  for (;;) {
    const char* c1 = skip_ws(position, end);
    if (c1 == nullptr) break;
    const char* c2 = skip_ws(c1 + 1, end);
    if (c2 == nullptr) break;
    out.push_back(static_cast<char>((v(c1) << 2) | ((v(c2) >> 4) & 3)));
    const char* c3 = skip_ws(c2 + 1, end);
    if (c3 == nullptr || *c3 == '=') break;
    out.push_back(static_cast<char>(((v(c2) << 4) | ((v(c3) >> 2) & 15)) & 0xFF));
    const char* c4 = skip_ws(c3 + 1, end);
    if (c4 == nullptr || *c4 == '=') break;
    out.push_back(static_cast<char>(((v(c3) << 6) | v(c4)) & 0xFF));
    position = c4 + 1;
  }
  return out;
}
