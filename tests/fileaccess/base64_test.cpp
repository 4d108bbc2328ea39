// writeBase64ToFile's decoding, seen as the bytes it appends to a new file.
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
  bytes += PatternBytes(100001, 11);
  std::string text = Encode(bytes);
  // Line breaks as mail and PEM files place them.
  for (size_t at = 76; at < text.size(); at += 78) text.insert(at, "\r\n");
  const std::string file = dir.file("all-bytes.bin");
  ASSERT_TRUE(Run("writeBase64ToFile", Node(file), {Value(text)}).ok);
  EXPECT_TRUE(testsupport::ReadWholeFile(file) == bytes);
}

}  // namespace
}  // namespace fileaccess_test
