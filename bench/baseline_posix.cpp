/*
 * Works on files through direct Linux calls and measures how far the process's memory peak rises.
 * ListTree comes first for a copy: CopyListedBytes and LinkListed replay its relative paths under
 * another top. RemoveByWalk needs no listing, since it reads folders as it deletes.
 * ResetPeakMemory must run before PeakExtraBytes, because the two share gResidentAtReset.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/baseline_system.h"

namespace bench {

namespace {

// The key includes its colon, so for a line such as VmRSS: 5120 kB the number parser skips the
// blanks and stops at the unit, giving 5120. A missing key or unreadable file gives 0.
size_t StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  const size_t length = std::strlen(key);
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, length, key) == 0) return std::strtoull(line.c_str() + length, nullptr, 10);
  }
  return 0;
}

size_t gResidentAtReset = 0;

bool CopyOne(const std::string& from, const std::string& to, size_t size) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool ok = in >= 0 && out >= 0;
  for (size_t done = 0; ok && done < size;) {
    // One call may move fewer bytes than asked; the null offset makes the source's own file
    // position advance between calls. A return of 0 means the source ended before the listed size
    // and fails the copy, while a longer source is copied only up to size.
    const ssize_t moved = sendfile(out, in, nullptr, size - done);
    ok = moved > 0;
    if (ok) done += static_cast<size_t>(moved);
  }
  if (in >= 0) close(in);
  if (out >= 0) ok = close(out) == 0 && ok;
  return ok;
}

// The record getdents64 fills; the C library declares no type for it.
struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];  // as long as the record says
};

// Empties the folder but leaves removing it, and closing its descriptor, to the caller. Each level
// of recursion has its own 32 KiB stack buffer, so entries still waiting in an outer level survive
// the descent.
bool RemoveContents(int folder) {
  alignas(LinuxDirent64) char buffer[32768];
  for (;;) {
    const long got = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
      // Advanced before the dot entries are skipped, or the continue below would read the same
      // record forever.
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      if (entry->d_type == DT_DIR) {
        const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const bool emptied = inner >= 0 && RemoveContents(inner);
        if (inner >= 0) close(inner);
        if (!emptied || unlinkat(folder, name, AT_REMOVEDIR) != 0) return false;
      } else if (unlinkat(folder, name, 0) != 0) {
        return false;
      }
    }
  }
}

}  // namespace

// Pass top without a trailing slash: under /tmp/a, the entry /tmp/a/x/y becomes /x/y, which can be
// appended directly to another top. An iteration error ends the walk with what was found so far.
ListedTree ListTree(const std::string& top) {
  ListedTree tree;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(top, error), end; !error && it != end;
       it.increment(error)) {
    const std::string relative = it->path().string().substr(top.size());
    if (it->is_directory()) {
      tree.folders.push_back(relative);
    } else {
      tree.files.emplace_back(relative, static_cast<size_t>(it->file_size()));
    }
  }
  return tree;
}

// The target must not exist yet, since mkdir fails on an existing folder. A failure midway leaves
// behind what was already made.
bool CopyListedBytes(const std::string& source, const std::string& target, const ListedTree& tree) {
  if (mkdir(target.c_str(), 0777) != 0) return false;
  for (const std::string& folder : tree.folders) {
    if (mkdir((target + folder).c_str(), 0777) != 0) return false;
  }
  for (const auto& [file, size] : tree.files) {
    if (!CopyOne(source + file, target + file, size)) return false;
  }
  return true;
}

bool LinkListed(const std::string& source, const std::string& target, const ListedTree& tree) {
  if (mkdir(target.c_str(), 0777) != 0) return false;
  for (const std::string& folder : tree.folders) {
    if (mkdir((target + folder).c_str(), 0777) != 0) return false;
  }
  for (const auto& entry : tree.files) {
    if (linkat(AT_FDCWD, (source + entry.first).c_str(), AT_FDCWD, (target + entry.first).c_str(),
               0) != 0)
      return false;
  }
  return true;
}

bool RemoveByWalk(const std::string& top) {
  const int folder = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  const bool emptied = RemoveContents(folder);
  close(folder);
  return emptied && rmdir(top.c_str()) == 0;
}

// The size reported is the count of bytes really read, which is smaller than the file's length if
// reading stops early. The extra byte holds a terminator, so an empty file also gets a block.
char* ReadWholeFile(const std::string& path, size_t* size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status;
  char* block = nullptr;
  if (fstat(fd, &status) == 0) {
    const size_t length = static_cast<size_t>(status.st_size);
    block = static_cast<char*>(std::malloc(length + 1));
    size_t done = 0;
    while (block != nullptr && done < length) {
      const ssize_t got = read(fd, block + done, length - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    if (block != nullptr) block[done] = '\0';
    *size = done;
  }
  close(fd);
  return block;
}

bool WriteWholeFile(const std::string& path, const char* data, size_t size, bool append) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  return close(fd) == 0 && done == size;
}

bool StatPath(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

size_t ListWithStatus(const std::string& dir) {
  std::vector<std::string> paths;
  if (!ListPaths(dir, &paths)) return SIZE_MAX;
  for (const std::string& path : paths) StatPath(path);
  return paths.size();
}

bool ListPaths(const std::string& dir, std::vector<std::string>* paths) {
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return false;
  while (const dirent* entry = readdir(stream)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    paths->push_back(dir + '/' + entry->d_name);
  }
  closedir(stream);
  return true;
}

bool RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execvp(args[0], args.data());
    // Reached only when exec fails. _exit keeps the child from flushing stdio buffers copied from
    // the parent, and 127 makes the parent return false.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string MemoryFolder() {
  struct stat status;
  return stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode) ? "/dev/shm" : "";
}

void FlushFileSystems() { sync(); }

bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  // On Linux this write lowers the peak mark to the current resident size; the close flushes it
  // before the status is read.
  clear << "5";
  clear.close();
  gResidentAtReset = StatusKiB("VmRSS:");
  // The two figures are read at different moments, so a gap of up to 1024 KiB still counts as a
  // successful reset.
  return !clear.fail() && StatusKiB("VmHWM:") <= gResidentAtReset + 1024;
}

// With 50000 KiB at the reset and a peak of 51200, the result is 1200 * 1024 = 1228800 bytes. A
// lower peak gives 0 instead of wrapping around.
size_t PeakExtraBytes() {
  const size_t peak = StatusKiB("VmHWM:");
  return peak > gResidentAtReset ? (peak - gResidentAtReset) * 1024 : 0;
}

}  // namespace bench
