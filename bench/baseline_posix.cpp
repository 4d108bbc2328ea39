#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "bench/baseline_system.h"

namespace bench {

namespace {

size_t StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  const size_t length = std::strlen(key);
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, length, key) == 0) return std::strtoull(line.c_str() + length, nullptr, 10);
  }
  return 0;
}

size_t gResidentAtReset = 0;

}  // namespace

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
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return SIZE_MAX;
  std::vector<std::string> paths;
  while (const dirent* entry = readdir(stream)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    paths.push_back(dir + '/' + entry->d_name);
    struct stat status;
    stat(paths.back().c_str(), &status);
  }
  closedir(stream);
  return paths.size();
}

bool RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execvp(args[0], args.data());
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
  clear << "5";
  clear.close();
  gResidentAtReset = StatusKiB("VmRSS:");
  return !clear.fail() && StatusKiB("VmHWM:") <= gResidentAtReset + 1024;
}

size_t PeakExtraBytes() {
  const size_t peak = StatusKiB("VmHWM:");
  return peak > gResidentAtReset ? (peak - gResidentAtReset) * 1024 : 0;
}

}  // namespace bench
