/*
 * Both functions step down holding one folder open at a time and close the parent once the child's
 * open was tried, so depth uses up no descriptors; a -1 in `level` ends the loop and reports
 * failure.
 */
#include "tests/nodes/deep_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace nodes_test {

bool MakeDeepTree(const std::string& top, int levels) {
  // An existing `top` fails here; a later failure leaves the levels made so far in place.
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

namespace {
// The names in the folder, "." and ".." left out; the descriptor is kept.
std::vector<std::string> Names(int folder) {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, hence the dup. The two share one read position,
  // so a second listing of `folder` would start at the end.
  DIR* stream = fdopendir(dup(folder));
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  return names;
}
}  // namespace

bool IsDeepTree(const std::string& top, int levels) {
  int level = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  for (int i = 0; level >= 0 && i < levels; ++i) {
    // An extra entry or an unreadable folder (an empty list) ends the walk, as does a link named
    // "d", through O_NOFOLLOW.
    const int next = Names(level) == std::vector<std::string>{"d"}
                         ? openat(level, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW)
                         : -1;
    close(level);
    level = next;
  }
  if (level < 0) return false;
  struct stat status = {};
  const bool file = Names(level) == std::vector<std::string>{"f"} &&
                    fstatat(level, "f", &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(status.st_mode);
  close(level);
  return file;
}

}  // namespace nodes_test
