#include "fileaccess/core/base64.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/plain_base64.h"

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
constexpr bool IsSpace(char c) {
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

void Put(char*& out, int byte) { *out++ = static_cast<char>(static_cast<unsigned char>(byte)); }

// One group read character by character, white space and pad included, as
// the slow but general way: the position after it, or null when it ends the
// text. Room for its three bytes is the caller's to make.
const char* CarefulGroup(const char* position, const char* end, char*& out) {
  const char* c1 = skip_ws(position, end);
  if (c1 == nullptr) return nullptr;
  const char* c2 = skip_ws(c1 + 1, end);
  if (c2 == nullptr) return nullptr;
  Put(out, (v(c1) << 2) | ((v(c2) >> 4) & 3));
  const char* c3 = skip_ws(c2 + 1, end);
  if (c3 == nullptr || *c3 == '=') return nullptr;
  Put(out, (v(c2) << 4) | ((v(c3) >> 2) & 15));
  const char* c4 = skip_ws(c3 + 1, end);
  if (c4 == nullptr || *c4 == '=') return nullptr;
  Put(out, (v(c3) << 6) | v(c4));
  return c4 + 1;
}

// Set for a character that the fast step must leave to CarefulGroup: white
// space anywhere, a pad in the third or fourth place. It lies above the 24
// bits of a group, so one test of the OR of a group's entries finds it.
constexpr uint32_t kCareful = uint32_t{1} << 31;

using PlaceTable = std::array<uint32_t, 256>;

// For one place of the four in a group: each character's six bits already
// at their place in the group's 24, or kCareful.
constexpr PlaceTable ForPlace(int place) {
  PlaceTable table{};
  for (int c = 0; c < 256; ++c) {
    const char character = static_cast<char>(c);
    const bool careful = IsSpace(character) || (place >= 2 && character == '=');
    table[c] = careful ? kCareful : static_cast<uint32_t>(decvt[c]) << (18 - 6 * place);
  }
  return table;
}

constexpr PlaceTable kPlace0 = ForPlace(0);
constexpr PlaceTable kPlace1 = ForPlace(1);
constexpr PlaceTable kPlace2 = ForPlace(2);
constexpr PlaceTable kPlace3 = ForPlace(3);

uint32_t Group(const char* at) {
  const unsigned char* c = reinterpret_cast<const unsigned char*>(at);
  return kPlace0[c[0]] | kPlace1[c[1]] | kPlace2[c[2]] | kPlace3[c[3]];
}

void PutGroup(char* out, uint32_t group) {
  out[0] = static_cast<char>(static_cast<unsigned char>(group >> 16));
  out[1] = static_cast<char>(static_cast<unsigned char>(group >> 8));
  out[2] = static_cast<char>(static_cast<unsigned char>(group));
}

// A block large enough for all that `length` characters can give, with the
// room for a last group that the decoder wants even when fewer bytes come.
size_t MostBytes(uint32_t length) { return size_t{length} / 4 * 3 + 3; }

}  // namespace

B64Cursor::B64Cursor(const char* data, uint32_t length)
    : next(length == 0 ? nullptr : data), end(data == nullptr ? nullptr : data + length) {}

size_t decode_b64(B64Cursor& text, char* out, size_t capacity) {
  // Held apart from the cursor, which the bytes put could otherwise alias.
  const char* const end = text.end;
  char* put = out;
  char* const full = out + capacity;
  const char* at = text.next;
  while (at != nullptr) {
    // Most text is long runs of whole groups with no white space, which the
    // processor's wide steps take first where it has them.
    if (full - put >= static_cast<ptrdiff_t>(kPlainRunBytes + kPlainRunSlack)) {
      const size_t runs =
          std::min(static_cast<size_t>(end - at) / kPlainRunCharacters,
                   static_cast<size_t>(full - put - kPlainRunSlack) / kPlainRunBytes);
      const size_t done = DecodePlainBase64Runs(at, runs, put);
      at += done * kPlainRunCharacters;
      put += done * kPlainRunBytes;
    }
    // Then two whole groups a step, for no more than a run: the wide steps
    // take only the alphabet, and text past a stray character goes back to them.
    constexpr ptrdiff_t kStepsInRun = kPlainRunCharacters / 8;
    for (ptrdiff_t steps = std::min({(end - at) / 8, (full - put) / 6, kStepsInRun}); steps > 0;
         --steps) {
      const uint32_t first = Group(at);
      const uint32_t second = Group(at + 4);
      if (((first | second) & kCareful) != 0) break;
      PutGroup(put, first);
      PutGroup(put + 3, second);
      at += 8;
      put += 6;
    }
    if (full - put < 3) break;
    // Line ends fall between groups; a group after them needs no care.
    at = skip_ws(at, end);
    if (at == nullptr) break;
    const uint32_t group = end - at >= 4 ? Group(at) : kCareful;
    if ((group & kCareful) == 0) {
      PutGroup(put, group);
      at += 4;
      put += 3;
    } else {
      at = CarefulGroup(at, end, put);
    }
  }
  text.next = at;
  return static_cast<size_t>(put - out);
}

B64Blocks::B64Blocks(const char* data, uint32_t length)
    : m_text(data, length),
      m_capacity(std::min(kBlockSize, MostBytes(length))),
      m_block(new char[m_capacity]) {}

std::string_view B64Blocks::NextBlock() noexcept {
  return {m_block.get(), decode_b64(m_text, m_block.get(), m_capacity)};
}
