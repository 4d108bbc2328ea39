/*
 * Climbs one level by cutting the path's text.
 */
#include "nodes/node_path.h"

std::string ParentPath(const std::string& path, const PathStyle& style) {
  const std::string::size_type last = path.rfind(style.separator);
  const std::string part = last == std::string::npos ? path : path.substr(0, last);
  // "/a" cuts to "" and "C:\a" to "C:", so both return whole.
  const bool belowRoot = part.empty() || (style.driveDesignators && part.back() == ':');
  return belowRoot ? path : part;
}
