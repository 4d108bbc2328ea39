/*
 * Produces the values that tests compare with: filled-in messages, log text without its time
 * lines, and seeded bytes. Both byte makers go through RandomBytes and differ only in the lowest
 * value it may draw.
 */
#include "tests/support/expected_text.h"

#include <cstdio>
#include <random>
#include <regex>

#include "tests/support/test_support.h"

namespace testsupport {

namespace {

std::string RandomBytes(size_t size, unsigned seed, int lowest) {
  // One seed repeats its bytes from run to run, but the standard leaves the distribution's mapping
  // to each library, so platforms may differ.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(lowest, 255);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(byte(random));
  return out;
}

}  // namespace

std::string Filled(std::string format, const std::string& first, const std::string& second) {
  size_t at = 0;
  for (const std::string* text : {&first, &second}) {
    at = format.find("%s", at);
    if (at == std::string::npos) break;
    format.replace(at, 2, *text);
    // "%s/%s" with "a%s" and "b" gives "a%s/b", as the second search starts at the slash.
    at += text->size();  // a path holding "%s" is text, not a place to fill
  }
  return format;
}

std::string LogRecords(const std::string& logPath) {
  static const std::regex timeLine(
      R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3]\d \d\d:\d\d:\d\d \d{4}\n)");
  return std::regex_replace(ReadWholeFile(logPath), timeLine, "");
}

std::string TakeLogRecords(const std::string& logPath) {
  const std::string records = LogRecords(logPath);
  std::remove(logPath.c_str());
  return records;
}

std::string PatternBytes(size_t size, unsigned seed) { return RandomBytes(size, seed, 0); }

std::string NulFreeBytes(size_t size, unsigned seed) { return RandomBytes(size, seed, 1); }

}  // namespace testsupport
