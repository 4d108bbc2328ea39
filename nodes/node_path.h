// The normal form of a node's path: foreign separators replaced, one trailing
// separator dropped, and a bare name placed in the working directory. It
// depends only on its inputs, so both path styles are checked on any build.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "nodes/tree/child_path.h"
#include "platform/path_style.h"

struct NormalPath {
  std::string path;
  std::string leafName;
  // The path was a bare name and the working directory could not be told: it
  // stays the bare name.
  bool lacksWorkingDirectory = false;
};

// A path that a node holds already, or that the file system gave (a
// listing's, a node's path with a listed name joined to it): only the
// normal form's later steps apply, one trailing separator dropped and a bare
// name placed in the working directory. A foreign separator in it is a byte
// of a name, which must stay so that the node keeps naming that file.
// `path` must not be empty. `workingDirectory()` gives the directory's path
// or nothing (a Result or an optional string); it is called only when the path has no separator and
// is no drive designator, so nothing else depends on the working directory.
template <typename WorkingDirectorySource>
NormalPath NormaliseKnownPath(std::string path, const PathStyle& style,
                              WorkingDirectorySource&& workingDirectory) {
  // The root keeps its one separator: without it the root would become a
  // name in the working directory.
  if (path.size() > 1 && path.back() == style.separator) path.pop_back();

  const std::string::size_type last = path.rfind(style.separator);
  if (last != std::string::npos) return NormalPath{path, path.substr(last + 1)};
  if (IsBareDriveDesignator(path, style)) return NormalPath{path, path};

  const auto directory = std::forward<WorkingDirectorySource>(workingDirectory)();
  if (!directory) return NormalPath{path, path, true};
  return NormalPath{*directory + style.separator + path, path};
}

// Text that script hands in: its foreign separators become separators first.
inline std::string WithNativeSeparators(std::string text, const PathStyle& style) {
  std::replace(text.begin(), text.end(), style.foreignSeparator, style.separator);
  return text;
}

template <typename WorkingDirectorySource>
NormalPath NormalisePath(std::string path, const PathStyle& style,
                         WorkingDirectorySource&& workingDirectory) {
  return NormaliseKnownPath(WithNativeSeparators(std::move(path), style), style,
                            std::forward<WorkingDirectorySource>(workingDirectory));
}

// The path without its last component. A node directly below a root (or a
// drive's root) is its own parent, so a chain of parents stops there and never
// reaches a node for the root itself.
std::string ParentPath(const std::string& path, const PathStyle& style);
