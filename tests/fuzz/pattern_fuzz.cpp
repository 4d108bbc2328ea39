// The listing's file-name pattern against a model that reads the pattern one
// alternative at a time and compares name endings byte by byte, folding only
// the letters a to z (the locale every process starts with). The first input
// byte gives the pattern's length; the rest is the pattern, then the name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fileaccess/core/name_pattern.h"

namespace {

char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithFolded(const std::string& name, const std::string& ending) {
  if (ending.size() > name.size()) return false;
  for (size_t i = 1; i <= ending.size(); ++i) {
    if (Folded(name[name.size() - i]) != Folded(ending[ending.size() - i])) return false;
  }
  return true;
}

bool ModelMatches(const std::string& pattern, const std::string& name) {
  if (pattern.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t end = pattern.find(';', start);
    std::string alternative = pattern.substr(start, end == std::string::npos ? end : end - start);
    if (alternative == "*.*") return true;
    const size_t star = alternative.find('*');
    if (star != std::string::npos) alternative.erase(star, 1);
    if (EndsWithFolded(name, alternative)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t patternLength = data[0] % (rest.size() + 1);
  const std::string pattern = rest.substr(0, patternLength);
  const std::string name = rest.substr(patternLength);
  if (matches_pattern(split_pattern(pattern), name) != ModelMatches(pattern, name)) std::abort();
  return 0;
}
