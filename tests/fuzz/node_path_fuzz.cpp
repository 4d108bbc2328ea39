// The normal form of node paths and the parent chain, in both path styles on
// any build, against a model that walks the path character by character.
// The first input byte picks the style and the working directory; the rest
// is the path.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "nodes/node_path.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Expected {
  std::string path;
  std::string leafName;
  bool needsWorkingDirectory;
};

Expected ModelNormalForm(const std::string& given, const PathStyle& style,
                         const std::optional<std::string>& workingDirectory) {
  std::string path;
  for (char c : given) path += c == style.foreignSeparator ? style.separator : c;
  if (path.size() > 1 && path[path.size() - 1] == style.separator) path.erase(path.size() - 1);

  std::string leaf;
  bool separatorSeen = false;
  for (char c : path) {
    if (c == style.separator) {
      separatorSeen = true;
      leaf.clear();
    } else {
      leaf += c;
    }
  }
  if (separatorSeen) return {path, leaf, false};
  if (style.driveDesignators && path[path.size() - 1] == ':') return {path, path, false};
  if (!workingDirectory) return {path, path, true};
  return {*workingDirectory + style.separator + path, path, true};
}

// Drops the last component and the separator before it; a path whose rest
// would be a root, a drive, or nothing is its own parent.
std::string ModelParent(const std::string& path, const PathStyle& style) {
  std::string rest = path;
  while (!rest.empty() && rest[rest.size() - 1] != style.separator) rest.erase(rest.size() - 1);
  if (rest.empty()) return path;
  rest.erase(rest.size() - 1);
  if (rest.empty() || (style.driveDesignators && rest[rest.size() - 1] == ':')) return path;
  return rest;
}

void CheckParentChain(std::string path, const PathStyle& style) {
  for (;;) {
    const std::string parent = ParentPath(path, style);
    Check(parent == ModelParent(path, style));
    if (parent == path) return;
    // Each step is shorter and a prefix up to a separator, so the chain ends.
    Check(parent.size() < path.size() && path.compare(0, parent.size(), parent) == 0 &&
          path[parent.size()] == style.separator);
    path = parent;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const PathStyle& style = (data[0] & 1) ? kWindowsPathStyle : kPosixPathStyle;
  std::optional<std::string> workingDirectory;
  if (data[0] & 2) workingDirectory = (data[0] & 1) ? "C:\\Work" : "/home/u";
  const std::string given(reinterpret_cast<const char*>(data) + 1, size - 1);

  int asked = 0;
  const NormalPath normal = NormalisePath(given, style, [&] {
    ++asked;
    return workingDirectory;
  });
  const Expected expected = ModelNormalForm(given, style, workingDirectory);
  Check(normal.path == expected.path);
  Check(normal.leafName == expected.leafName);
  Check(asked == (expected.needsWorkingDirectory ? 1 : 0));
  Check(normal.lacksWorkingDirectory == (expected.needsWorkingDirectory && !workingDirectory));
  Check(normal.path.find(style.foreignSeparator) == std::string::npos);
  CheckParentChain(normal.path, style);
  return 0;
}
