// The file-name filter of a directory listing: alternatives separated by
// semicolons, each a name ending compared without regard to letter case.
#pragma once

#include <locale>
#include <string>
#include <string_view>
#include <vector>

struct NamePattern {
  // An empty pattern, an empty alternative, "*" or "*.*" lets every name
  // through, whatever the others say.
  bool everything = false;
  // The endings that remain once each alternative lost its first asterisk.
  std::vector<std::string> suffixes;
  // Letters fold with the global locale as it stood when the pattern was
  // split; the locale a process starts with folds only a to z.
  std::locale locale;
};

// Splits once per listing what would otherwise be split again for every entry.
NamePattern split_pattern(const std::string& pattern);

bool matches_pattern(const NamePattern& pattern, std::string_view name);
