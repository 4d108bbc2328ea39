#include "bridge/command_text.h"

#include <array>
#include <cstring>

namespace {

constexpr char kItemStart[] = "{\"clientId\": ";
constexpr char kItemMiddle[] = ", \"request\": \"";
constexpr char kItemEnd[] = "\"}";
constexpr size_t kFixedSize = sizeof kItemStart - 1 + sizeof kItemMiddle - 1 + sizeof kItemEnd - 1;

// The second character of each byte's escape, 0 for a byte that stands for
// itself, and kEnd for the NUL that ends the connector's text.
constexpr char kEnd = '\0' + 1;
constexpr std::array<char, 256> EscapeTable() {
  std::array<char, 256> table{};
  table['\0'] = kEnd;
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\v'] = 'v';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}
constexpr std::array<char, 256> kEscape = EscapeTable();

char EscapeOf(char byte) { return kEscape[static_cast<unsigned char>(byte)]; }

size_t EscapedSize(const char* bytes, size_t length) {
  size_t size = 0;
  for (size_t i = 0; i < length; ++i) {
    const char escape = EscapeOf(bytes[i]);
    if (escape == kEnd) break;
    size += escape == 0 ? 1 : 2;
  }
  return size;
}

// Runs of bytes that stand for themselves go over in one copy.
char* WriteEscaped(const char* bytes, size_t length, char* out) {
  size_t run = 0;
  size_t i = 0;
  for (; i < length; ++i) {
    const char escape = EscapeOf(bytes[i]);
    if (escape == 0) continue;
    std::memcpy(out, bytes + run, i - run);
    out += i - run;
    run = i + 1;
    if (escape == kEnd) return out;
    *out++ = '\\';
    *out++ = escape;
  }
  std::memcpy(out, bytes + run, i - run);
  return out + (i - run);
}

// The client id in signed decimal, at `out` (11 characters at most); gives
// the end.
char* Decimal(int32_t value, char* out) {
  char digits[10];
  int count = 0;
  // Negated as unsigned, so that the smallest value has its magnitude too.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  return out;
}

size_t DecimalSize(int32_t value) {
  char digits[11];
  return static_cast<size_t>(Decimal(value, digits) - digits);
}

char* Put(char* out, const char* text, size_t size) {
  std::memcpy(out, text, size);
  return out + size;
}

}  // namespace

size_t ItemTextSize(int32_t clientId, const char* request, size_t length) {
  return kFixedSize + DecimalSize(clientId) + EscapedSize(request, length);
}

char* WriteItemText(int32_t clientId, const char* request, size_t length, char* out) {
  out = Put(out, kItemStart, sizeof kItemStart - 1);
  out = Decimal(clientId, out);
  out = Put(out, kItemMiddle, sizeof kItemMiddle - 1);
  out = WriteEscaped(request, length, out);
  return Put(out, kItemEnd, sizeof kItemEnd - 1);
}
