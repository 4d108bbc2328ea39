// The listing's name pattern on its own: alternatives, the one wildcard,
// letter case and bytes that are no ASCII letters.
#include "fileaccess/core/name_pattern.h"

#include <gtest/gtest.h>

namespace {

TEST(NamePattern, LetsThroughWhatEachAlternativeEndsWith) {
  struct Case {
    const char* pattern;
    const char* name;
    bool passes;
  };
  const Case cases[] = {
      // No pattern at all.
      {"", "README", true},
      {"", "", true},
      // Every name, also one without a dot.
      {"*.*", "README", true},
      {"*.*", "", true},
      {"*", "README", true},
      // One ending, in either case on either side.
      {"*.txt", "a.txt", true},
      {"*.txt", "B.TXT", true},
      {"*.TXT", "b.txt", true},
      {"*.txt", "c.doc", false},
      {"*.txt", "atxt", false},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", "txt", false},  // the ending is longer than the name
      // Without an asterisk the rest is still an ending.
      {"txt", "a.txt", true},
      {"txt", "atxt", true},
      {"txt", "a.tx", false},
      {"a.txt", "data.txt", true},
      // Alternatives, and empty ones that let everything through.
      {"*.txt;*.csv", "x.csv", true},
      {"*.txt;*.csv", "x.TXT", true},
      {"*.txt;*.csv", "x.doc", false},
      {"*.txt;", "x.doc", true},
      {";*.txt", "x.doc", true},
      {"*.txt;;*.csv", "x.doc", true},
      {";", "x.doc", true},
      {"*.txt;*.*", "README", true},
      {"*.txt;*", "README", true},
      // Blanks belong to the alternative.
      {"*.txt; *.csv", "x.csv", false},
      {"*.txt; *.csv", "x .csv", true},
      // Only the first asterisk is a wildcard, wherever it stands.
      {"*.t*t", "a.t*t", true},
      {"*.t*t", "a.txt", false},
      {"**.txt", "a*.txt", true},
      {"**.txt", "a.txt", false},
      {"a*b", "xab", true},
      {"a*b", "acb", false},
      {"*.*x", "a.*x", true},
      {"*.*x", "a.bx", false},
      // Bytes of other characters compare exactly: é and É differ.
      {"*.\xC3\xA9", "x.\xC3\xA9", true},
      {"*.\xC3\xA9", "x.\xC3\x89", false},
      {"*\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9", true},
      {"*.\xFF", "a.\xFF", true},
      {"*.\xFF", "a.\xDF", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_pattern(split_pattern(c.pattern), c.name), c.passes)
        << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
  }
}

TEST(NamePattern, OnePatternServesEveryName) {
  const NamePattern pattern = split_pattern("*.txt;*.csv");
  const char* const names[] = {"a.txt", "b.doc", "c.CSV", "d"};
  const bool passes[] = {true, false, true, false};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(matches_pattern(pattern, names[i]), passes[i]) << names[i];
}

}  // namespace
