#include "tests/nodes/deep_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nodes_test {

bool MakeDeepTree(const std::string& top, int levels) {
  if (mkdir(top.c_str(), 0777) != 0) return false;
  int level = open(top.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; level >= 0 && i < levels; ++i) {
    const int next =
        mkdirat(level, "d", 0777) == 0 ? openat(level, "d", O_RDONLY | O_DIRECTORY) : -1;
    close(level);
    level = next;
  }
  if (level < 0) return false;
  const int file = openat(level, "f", O_WRONLY | O_CREAT | O_EXCL, 0666);
  close(level);
  if (file < 0) return false;
  close(file);
  return true;
}

}  // namespace nodes_test
