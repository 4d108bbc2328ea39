// The one way a path for an entry inside a directory is formed.
#pragma once

#include <string>
#include <string_view>

// The entry `name` inside the directory `directory`. Only a root ends in its
// separator; a second one would give "//name", which Windows reads as a
// server's name on the network.
inline std::string ChildPath(const std::string& directory, char separator, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path.append(directory);
  if (directory.size() != 1 || directory[0] != separator) path.push_back(separator);
  return path.append(name);
}
