// writeBase64ToFile's decoding, seen as the bytes it appends to a new file.
#include "fileaccess/core/base64.h"

#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using WriteBase64 = FileAccess;

// The standard encoding with pad characters, to feed the decoder bytes of
// every value.
std::string Encode(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) {
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) {
      out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The bytes with the six bits that the character at `place` of their
// encoding stands for set to 0.
std::string WithSextetCleared(std::string bytes, size_t place) {
  for (size_t bit = place * 6; bit < place * 6 + 6; ++bit) {
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] & ~(0x80 >> bit % 8));
  }
  return bytes;
}

// The text broken after every 64 characters, as mail and PEM files break it.
std::string InLines(const std::string& text) {
  std::string lines;
  for (size_t at = 0; at < text.size(); at += 64)
    lines += (at == 0 ? "" : "\r\n") + text.substr(at, 64);
  return lines;
}

class WriteBase64Text : public WriteBase64 {
 protected:
  // The bytes that writeBase64ToFile appends to a new file for `text`.
  std::string Decoded(const std::string& text) {
    const std::string file = dir.file("b64-" + std::to_string(m_files++));
    const Outcome o = Run("writeBase64ToFile", Node(file), {Value(text)});
    EXPECT_TRUE(o.ok) << o.exception;
    std::string written;
    EXPECT_TRUE(testsupport::ReadWholeFile(file, &written)) << "no file";
    return written;
  }

 private:
  int m_files = 0;
};

// Most text is decoded many characters a step; a character that needs care
// may fall at any place of such a step, and the text goes on behind it.
TEST_F(WriteBase64Text, CharactersThatNeedCareAtEveryPlaceOfALongText) {
  const std::string bytes = NulFreeBytes(48, 5);
  const std::string text = Encode(bytes);
  for (size_t place = 0; place < 40; ++place) {
    const std::string before = text.substr(0, place), after = text.substr(place);
    for (const char* space : {" ", "\r\n", "\t\v\f", "\n\n\n\n\n\n\n\n\n"}) {
      EXPECT_TRUE(Decoded(before + space + after) == bytes)
          << "white space at " << place << ": \"" << before + space + after << "\"";
    }
    for (char outside : {'-', '_', '.', '\x80', '\xFF', '\0'}) {
      std::string changed = text;
      changed[place] = outside;
      EXPECT_TRUE(Decoded(changed) == WithSextetCleared(bytes, place))
          << "character " << static_cast<int>(static_cast<unsigned char>(outside)) << " at "
          << place;
    }
    // A pad ends the text in the third and fourth place of a group, with
    // the bytes that the places before it give; in the first and second it
    // counts as 0.
    std::string padded = text;
    padded[place] = '=';
    const size_t group = place / 4, inGroup = place % 4;
    const std::string expected =
        inGroup >= 2 ? bytes.substr(0, group * 3 + inGroup - 1) : WithSextetCleared(bytes, place);
    EXPECT_TRUE(Decoded(padded) == expected) << "pad at " << place << ": \"" << padded << "\"";
  }
}

// The decoder hands the writer one block after another; texts whose bytes
// end just before, at and after the end of a block, and of the next one,
// and a pad that stops the text a little past a block's end.
TEST_F(WriteBase64Text, TextsAroundTheEndsOfBlocks) {
  const size_t block = B64Blocks::kBlockSize;
  for (size_t size : {block - 2, block - 1, block, block + 1, 2 * block}) {
    const std::string bytes = NulFreeBytes(size, 9);
    const std::string text = Encode(bytes);
    EXPECT_TRUE(Decoded(text) == bytes) << size << " bytes";
    EXPECT_TRUE(Decoded(InLines(text)) == bytes) << size << " bytes in lines";
  }
  // The standard encoding ends in a pad when the size is no multiple of 3.
  const std::string stopped = NulFreeBytes(block / 3 * 3 + 4, 9);
  EXPECT_TRUE(Decoded(Encode(stopped) + "QUJD" + Encode(stopped)) == stopped);
}

TEST_F(WriteBase64, DecodesLenientlyAndStopsAtThePad) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      // The standard's own test vectors.
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"},
      {"Zm9vYmE=", "fooba"},
      {"Zm9vYmFy", "foobar"},
      // Groups cut short, white space, pads and characters outside the alphabet.
      {"QUJD", "ABC"},
      {"QUI=", "AB"},
      {"QQ==", "A"},
      {"QQ", "A"},
      {"Q", ""},
      {"QU JD\n", "ABC"},
      {" \t\r\n\v\fQ\tU\nJ\rD \t", "ABC"},
      {"QUJDRA", "ABCD"},
      {"QUJDRA==", "ABCD"},
      {"QQ==QUJD", "A"},
      {"QUJD=QUJD", "ABC" + Bytes({0x01, 0x05, 0x09})},
      {"=QUJ", Bytes({0x01, 0x05, 0x09})},
      {"QUJ-", Bytes({0x41, 0x42, 0x40})},
      {"QUJ_", Bytes({0x41, 0x42, 0x40})},
      {"data:,QUJD", Bytes({0x75, 0xAB, 0x5A, 0x00, 0x04, 0x14, 0x24})},
      {"////", Bytes({0xFF, 0xFF, 0xFF})},
      {"++++", Bytes({0xFB, 0xEF, 0xBE})},
      {"AAAA", Bytes({0, 0, 0})},
      {"\xC3\xA9\xC3\xA9", Bytes({0, 0, 0})},
      {std::string("QU\0D", 4), Bytes({0x41, 0x40, 0x03})},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = dir.file("b64-" + std::to_string(n++));
    const Outcome o = Run("writeBase64ToFile", Node(file), {Value(c.text)});
    ASSERT_TRUE(o.ok) << c.text << ": " << o.exception;
    EXPECT_TRUE(o.value.isVoid());
    std::string written;
    ASSERT_TRUE(testsupport::ReadWholeFile(file, &written)) << c.text << ": no file";
    EXPECT_EQ(written, c.bytes) << "decoding \"" << c.text << "\"";
  }
}

TEST_F(WriteBase64, CarriesEveryByteValue) {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  }
  bytes += NulFreeBytes(100001, 11);
  std::string text = Encode(bytes);
  // Line breaks as mail and PEM files place them.
  for (size_t at = 76; at < text.size(); at += 78) text.insert(at, "\r\n");
  const std::string file = dir.file("all-bytes.bin");
  ASSERT_TRUE(Run("writeBase64ToFile", Node(file), {Value(text)}).ok);
  EXPECT_TRUE(testsupport::ReadWholeFile(file) == bytes);
}

}  // namespace
}  // namespace fileaccess_test
