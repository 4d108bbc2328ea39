// How the system writes paths. Both styles are plain data so that code which
// works on paths can be checked against either on any build.
#pragma once

#include <string>

struct PathStyle {
  char separator;
  char foreignSeparator;  // the other slash, replaced wherever a path is taken
  bool driveDesignators;  // "C:" names a drive and stands without a separator
  // The system itself takes the foreign separator between components too
  // (Windows), so a path cut into components is cut at both.
  bool foreignSeparates;
};

inline constexpr PathStyle kPosixPathStyle{'/', '\\', false, false};
inline constexpr PathStyle kWindowsPathStyle{'\\', '/', true, true};

// Where the system ends a path's components: the characters to cut at.
inline std::string ComponentSeparators(const PathStyle& style) {
  std::string separators(1, style.separator);
  if (style.foreignSeparates) separators.push_back(style.foreignSeparator);
  return separators;
}

// The style of the system the plug-in was built for.
const PathStyle& NativePathStyle();

// "C:" alone: no separator, a colon at the end, in a style that has drives.
inline bool IsBareDriveDesignator(const std::string& path, const PathStyle& style) {
  return style.driveDesignators && !path.empty() && path.back() == ':' &&
         path.find(style.separator) == std::string::npos;
}
