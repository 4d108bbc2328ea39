#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_open.h"

namespace {
constexpr std::intptr_t kClosed = -1;
// Large enough that a byte copy costs about what the standard tools' does.
constexpr size_t kBufferSize = 256 * 1024;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

ByteCopy ReadAndWrite(int in, int out) {
  // Kept, not made anew for every file of a tree. The browser calls the
  // plug-in on its one main thread only, so no two copies share it.
  static std::vector<char> buffer(kBufferSize);
  for (;;) {
    const ssize_t read = ::read(in, buffer.data(), buffer.size());
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return ByteCopy::ReadFailed;
    if (read == 0) return ByteCopy::Complete;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(read))) return ByteCopy::WriteFailed;
  }
}

// The kernel's copy moves the bytes without passing them through the
// process. It advances both offsets, so when it gives up (another file
// system, a file system without it, or a fault) the reads and writes go on
// from where it stopped and, on a fault, tell which side failed.
void KernelCopy(int in, int out) {
#if defined(__linux__)
  while (copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0) > 0) {
  }
#else
  (void)in;
  (void)out;
#endif
}
}  // namespace

FileHandle::~FileHandle() {
  if (isOpen()) close(Descriptor(m_handle));
}

FileHandle::FileHandle(FileHandle&& other) noexcept : m_handle(other.m_handle) {
  other.m_handle = kClosed;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (isOpen()) close(Descriptor(m_handle));
    m_handle = other.m_handle;
    other.m_handle = kClosed;
  }
  return *this;
}

bool FileHandle::isOpen() const { return Descriptor(m_handle) >= 0; }

bool FileHandle::Close() {
  const int fd = Descriptor(m_handle);
  m_handle = kClosed;
  return close(fd) == 0;
}

bool LinkForCopy(const Directory& directory, const std::string& name, const std::string& target) {
  if (!IsSystemPath(name) || !IsSystemPath(target)) return false;
  return linkat(Descriptor(directory.nativeHandle()), name.c_str(), AT_FDCWD, target.c_str(), 0) ==
         0;
}

FileHandle OpenRegularForReading(const Directory& directory, const std::string& name) {
  if (!IsSystemPath(name)) return FileHandle();
  const int at = Descriptor(directory.nativeHandle());
  struct stat before = {};
  if (fstatat(at, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode)) {
    return FileHandle();
  }
  // Not blocking: should the name have become a FIFO since, the open must
  // not wait for a writer; the check after it refuses what is no longer the
  // file that was examined.
  const int fd =
      openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FileHandle();
  FileHandle file(fd);
  struct stat after = {};
  if (fstat(fd, &after) != 0 || !S_ISREG(after.st_mode) || !SameFile(before, after)) {
    return FileHandle();
  }
  return file;
}

FileHandle OpenForWriting(const std::string& target, const FileHandle& source, bool* created) {
  *created = false;
  if (!IsSystemPath(target)) return FileHandle();
  const int flags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  const int fd = open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) {
    *created = true;
    return FileHandle(fd);
  }
  if (errno != EEXIST) return FileHandle();
  // Not blocking: a FIFO there would keep the browser waiting for a reader.
  FileHandle file(open(target.c_str(), flags | O_NONBLOCK));
  if (!file.isOpen()) return file;
  // Cutting the source's own file would leave the copy nothing to read.
  struct stat own = {};
  struct stat from = {};
  if (fstat(Descriptor(file.nativeHandle()), &own) != 0 ||
      fstat(Descriptor(source.nativeHandle()), &from) != 0 || SameFile(own, from) ||
      ftruncate(Descriptor(file.nativeHandle()), 0) != 0) {
    return FileHandle();
  }
  return file;
}

ByteCopy CopyBytes(const FileHandle& from, const FileHandle& to) {
  const int in = Descriptor(from.nativeHandle());
  const int out = Descriptor(to.nativeHandle());
  KernelCopy(in, out);
  return ReadAndWrite(in, out);
}
