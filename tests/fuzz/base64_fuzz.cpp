// The lenient Base64 decoder against a model that first drops the white space
// and then reads groups of four by index, and against a plain encoder: what
// the encoder makes, wrapped in lines, decodes back to the same bytes. The
// decoder works a block at a time; blocks of every small size put the seams
// between blocks at every place of its steps, and each block is exactly as
// large as it was said to be, so that a sanitizer sees a byte put past it.
// The processor's wide steps take only runs of the alphabet: a text mostly
// of the alphabet, with what needs care where the input says, checks them
// and the lenient decoding around them against the model.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fileaccess/core/base64.h"
#include "platform/plain_base64.h"

namespace {

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const std::string kWhiteSpace = " \t\n\v\f\r";

unsigned Sextet(char c) {
  const std::string::size_type at = kAlphabet.find(c);
  return at == std::string::npos ? 0 : static_cast<unsigned>(at);
}

std::string ModelDecode(const std::string& text) {
  std::string significant;
  for (char c : text) {
    if (kWhiteSpace.find(c) == std::string::npos) significant += c;
  }
  std::string out;
  for (size_t g = 0; g + 1 < significant.size(); g += 4) {
    const unsigned a = Sextet(significant[g]);
    const unsigned b = Sextet(significant[g + 1]);
    out += static_cast<char>(a << 2 | b >> 4);
    if (g + 2 >= significant.size() || significant[g + 2] == '=') break;
    const unsigned c = Sextet(significant[g + 2]);
    out += static_cast<char>((b & 15) << 4 | c >> 2);
    if (g + 3 >= significant.size() || significant[g + 3] == '=') break;
    out += static_cast<char>((c & 3) << 6 | Sextet(significant[g + 3]));
  }
  return out;
}

// Standard Base64 with pad characters, a line break every `width` characters.
std::string Encode(const std::string& bytes, size_t width) {
  std::string out;
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    if (width != 0 && ++column == width) {
      out += "\r\n";
      column = 0;
    }
  };
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) {
      put(k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=');
    }
  }
  return out;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

// Each input byte as a character of the alphabet, but for its top sixteen
// values, which stand for white space, a pad or a stray character.
std::string MostlyAlphabet(const std::string& input) {
  static const std::string kCare = kWhiteSpace + std::string("=-_.\x80\xFF\0@[`{", 11);
  std::string text;
  for (unsigned char b : input) text += b < 0xF0 ? kAlphabet[b % 64] : kCare[b % kCare.size()];
  return text;
}

// The runs that the wide steps take: the model's bytes, and no run past one
// that holds anything but the alphabet.
void CheckPlainRuns(const std::string& text) {
  const size_t runs = text.size() / kPlainRunCharacters;
  const std::unique_ptr<char[]> out(new char[runs * kPlainRunBytes + kPlainRunSlack]);
  const size_t taken = DecodePlainBase64Runs(text.data(), runs, out.get());
  Check(taken <= runs);
  const size_t characters = taken * kPlainRunCharacters;
  Check(text.find_first_not_of(kAlphabet) >= characters);
  Check(std::string(out.get(), taken * kPlainRunBytes) == ModelDecode(text.substr(0, characters)));
  // A processor without the steps takes none; one with them stops only at
  // a run that is not plain.
  if (taken != 0 && taken < runs) {
    Check(text.find_first_not_of(kAlphabet, characters) < characters + kPlainRunCharacters);
  }
}

// The blocks that decode_b64 makes with room for `capacity` bytes each, joined.
std::string DecodeInBlocks(const std::string& text, size_t capacity) {
  B64Cursor cursor(text.data(), static_cast<uint32_t>(text.size()));
  const std::unique_ptr<char[]> block(new char[capacity]);
  std::string out;
  for (;;) {
    const size_t made = decode_b64(cursor, block.get(), capacity);
    Check(made <= capacity);
    if (made == 0) break;
    out.append(block.get(), made);
  }
  // No block is empty before the text is done, and a done text stays done.
  Check(cursor.next == nullptr);
  Check(decode_b64(cursor, block.get(), capacity) == 0);
  return out;
}

// As the writer takes them.
std::string DecodeAsWritten(const std::string& text) {
  B64Blocks blocks(text.data(), static_cast<uint32_t>(text.size()));
  std::string out;
  for (std::string_view block = blocks.NextBlock(); !block.empty(); block = blocks.NextBlock()) {
    Check(block.size() <= B64Blocks::kBlockSize);
    out += block;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string expected = ModelDecode(input);
  Check(DecodeAsWritten(input) == expected);
  if (size == 0) return 0;
  for (size_t capacity : {size_t{3}, size_t{4} + data[0] % 29}) {
    Check(DecodeInBlocks(input, capacity) == expected);
  }
  const std::string mostly = MostlyAlphabet(input);
  CheckPlainRuns(mostly);
  Check(DecodeAsWritten(mostly) == ModelDecode(mostly));
  Check(DecodeInBlocks(mostly, size_t{4} + data[0] % 61) == ModelDecode(mostly));
  const std::string bytes = input.substr(1);
  Check(DecodeAsWritten(Encode(bytes, data[0] % 80)) == bytes);
  return 0;
}
