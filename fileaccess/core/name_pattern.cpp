#include "fileaccess/core/name_pattern.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/split.hpp>

NamePattern split_pattern(const std::string& pattern) {
  NamePattern split;
  if (pattern.empty()) {
    split.everything = true;
    return split;
  }
  std::vector<std::string> alternatives;
  // Adjacent semicolons stay apart: the empty alternative between them counts.
  boost::split(alternatives, pattern, boost::is_any_of(";"), boost::token_compress_off);
  for (std::string& alternative : alternatives) {
    if (alternative == "*.*") {
      split.everything = true;
      continue;
    }
    // Only the first asterisk is a wildcard; a later one must stand in the name.
    const std::string::size_type star = alternative.find('*');
    if (star != std::string::npos) alternative.erase(star, 1);
    if (alternative.empty()) split.everything = true;
    split.suffixes.push_back(std::move(alternative));
  }
  return split;
}

bool matches_pattern(const NamePattern& pattern, std::string_view name) {
  if (pattern.everything) return true;
  const boost::is_iequal equal(pattern.locale);
  for (const std::string& suffix : pattern.suffixes) {
    if (boost::ends_with(name, suffix, equal)) return true;
  }
  return false;
}
