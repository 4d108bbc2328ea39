// A tree deeper than the longest path the system accepts: no path names its
// lower levels, so it is made (and checked) through directory descriptors.
#pragma once

#include <string>

namespace nodes_test {

constexpr int kDeeperThanAnyPath = 5000;

// `top`, then `levels` folders "d" each inside the one before, with a file
// "f" in the lowest.
bool MakeDeepTree(const std::string& top, int levels);

// Whether `top` holds exactly such a tree: `levels` folders "d", each the
// only entry of the one above, and the file "f" alone in the lowest.
bool IsDeepTree(const std::string& top, int levels);

}  // namespace nodes_test
