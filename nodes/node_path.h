// The normal form of a node's path: foreign separators replaced, one trailing
// separator dropped, and a bare name placed in the working directory. It
// depends only on its inputs, so both path styles are checked on any build.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/path_style.h"

struct NormalPath {
  std::string path;
  std::string leafName;
  // The path was a bare name and the working directory could not be told: it
  // stays the bare name.
  bool lacksWorkingDirectory = false;
};

using WorkingDirectorySource = std::function<std::optional<std::string>()>;

// `path` must not be empty. The working directory is asked for only when the
// path has no separator left and is no drive designator.
NormalPath NormalisePath(std::string path, const PathStyle& style,
                         const WorkingDirectorySource& workingDirectory);

// The path without its last component. A node directly below a root (or a
// drive's root) is its own parent, so a chain of parents stops there and never
// reaches a node for the root itself.
std::string ParentPath(const std::string& path, const PathStyle& style);
