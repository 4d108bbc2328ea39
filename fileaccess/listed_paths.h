// Which entries of a directory a listing hands script, and by what paths. It
// depends only on its inputs, so both systems' rules are checked on any build.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fileaccess/name_pattern.h"
#include "nodes/node_path.h"
#include "platform/directory.h"
#include "platform/listing_style.h"

// In the system's order: each entry's whole path (the directory's path as the
// node gave it, the separator unless that path is a root, the name). A
// directory is always listed, any other entry when its tested name passes the
// pattern. The pattern is asked first: an entry it lets through is listed
// whatever it is, so only the others need `isDirectory`, which may cost a stat.
template <typename IsDirectory>
std::vector<std::string> ListedPaths(const std::string& directory,
                                     const std::vector<DirectoryEntry>& entries,
                                     const NamePattern& pattern, char separator,
                                     const ListingStyle& style, IsDirectory&& isDirectory) {
  std::vector<std::string> paths;
  paths.reserve(entries.size());
  for (const DirectoryEntry& entry : entries) {
    std::string path = ChildPath(directory, separator, entry.name);
    const std::string& tested = style.patternSeesWholePath ? path : entry.name;
    if (matches_pattern(pattern, tested) || isDirectory(entry)) paths.push_back(std::move(path));
  }
  return paths;
}
