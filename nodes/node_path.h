// The normal form of a node's path: foreign separators replaced, one trailing
// separator dropped, and a bare name placed in the working directory. It
// depends only on its inputs, so both path styles are checked on any build.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/path_style.h"

struct NormalPath {
  std::string path;
  std::string leafName;
  // The path was a bare name and the working directory could not be told: it
  // stays the bare name.
  bool lacksWorkingDirectory = false;
};

// `path` must not be empty. `workingDirectory()` gives an optional string; it
// is called only when the path has no separator left and is no drive
// designator, so nothing else depends on the working directory.
template <typename WorkingDirectorySource>
NormalPath NormalisePath(std::string path, const PathStyle& style,
                         WorkingDirectorySource&& workingDirectory) {
  std::replace(path.begin(), path.end(), style.foreignSeparator, style.separator);
  // The root keeps its one separator: without it the root would become a
  // name in the working directory.
  if (path.size() > 1 && path.back() == style.separator) path.pop_back();

  const std::string::size_type last = path.rfind(style.separator);
  if (last != std::string::npos) return NormalPath{path, path.substr(last + 1)};
  if (IsBareDriveDesignator(path, style)) return NormalPath{path, path};

  const std::optional<std::string> directory =
      std::forward<WorkingDirectorySource>(workingDirectory)();
  if (!directory) return NormalPath{path, path, true};
  return NormalPath{*directory + style.separator + path, path};
}

// The entry `name` inside the directory `directory`. Only a root ends in its
// separator; a second one would give "//name", which Windows reads as a
// server's name on the network.
inline std::string ChildPath(const std::string& directory, char separator,
                             const std::string& name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path.append(directory);
  if (directory.size() != 1 || directory[0] != separator) path.push_back(separator);
  return path.append(name);
}

// The path without its last component. A node directly below a root (or a
// drive's root) is its own parent, so a chain of parents stops there and never
// reaches a node for the root itself.
std::string ParentPath(const std::string& path, const PathStyle& style);
