#include "nodes/node_path.h"

#include <algorithm>

NormalPath NormalisePath(std::string path, const PathStyle& style,
                         const WorkingDirectorySource& workingDirectory) {
  std::replace(path.begin(), path.end(), style.foreignSeparator, style.separator);
  // The root keeps its one separator: without it the root would become a
  // name in the working directory.
  if (path.size() > 1 && path.back() == style.separator) path.pop_back();

  const std::string::size_type last = path.rfind(style.separator);
  if (last != std::string::npos) return NormalPath{path, path.substr(last + 1)};
  if (IsBareDriveDesignator(path, style)) return NormalPath{path, path};

  const std::optional<std::string> directory = workingDirectory();
  if (!directory) return NormalPath{path, path, true};
  return NormalPath{*directory + style.separator + path, path};
}

std::string ParentPath(const std::string& path, const PathStyle& style) {
  const std::string::size_type last = path.rfind(style.separator);
  const std::string part = last == std::string::npos ? path : path.substr(0, last);
  const bool belowRoot = part.empty() || (style.driveDesignators && part.back() == ':');
  return belowRoot ? path : part;
}
