// Which entries of a directory a listing hands script, and by what paths. It
// depends only on its inputs, so both systems' rules are checked on any build.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fileaccess/core/name_pattern.h"
#include "nodes/node_path.h"
#include "platform/directory.h"
#include "platform/listing_style.h"

// Takes the entries in the system's order and keeps each one's whole path
// (the directory's path as the node gave it, the separator unless that path
// is a root, the name). A directory is always listed, any other entry when
// its tested name passes the pattern. The pattern is asked first: an entry it
// lets through is listed whatever it is, so only the others need
// `isDirectory`, which may cost a stat. A name the pattern alone tests is
// tested where the system left it, before any copy is made.
class ListedPaths {
 public:
  ListedPaths(const std::string& directory, const NamePattern& pattern, char separator,
              const ListingStyle& style)
      : m_directory(directory), m_pattern(pattern), m_separator(separator), m_style(style) {}

  template <typename IsDirectory>
  void add(std::string_view name, EntryType type, IsDirectory&& isDirectory) {
    if (m_style.patternSeesWholePath) {
      std::string path = ChildPath(m_directory, m_separator, name);
      if (matches_pattern(m_pattern, path) || isDirectory(DirectoryEntry{std::string(name), type}))
        m_paths.push_back(std::move(path));
    } else if (matches_pattern(m_pattern, name) ||
               isDirectory(DirectoryEntry{std::string(name), type})) {
      m_paths.push_back(ChildPath(m_directory, m_separator, name));
    }
  }

  std::vector<std::string> take() { return std::move(m_paths); }

 private:
  const std::string& m_directory;
  const NamePattern& m_pattern;
  char m_separator;
  const ListingStyle& m_style;
  std::vector<std::string> m_paths;
};
