#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sendfile.h>
#endif

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/file_open.h"
#include "platform/posix/system_error.h"

namespace {
constexpr std::intptr_t kClosed = -1;
// Large enough that a byte copy costs about what the standard tools' does.
constexpr size_t kBufferSize = 256 * 1024;
// What one kernel call is asked to move when nobody waits for progress.
constexpr std::uint64_t kLargestStep = std::uint64_t(1) << 30;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A write that takes no byte without an error found no room.
std::error_code WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return FailedCallError();
    if (written == 0) return ErrorOf(ENOSPC);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return std::error_code();
}

std::error_code Refusal(const std::string& name) {
  return IsSystemPath(name) ? std::error_code() : ErrorOf(ENOENT);
}

// What the calls refuse on their own: no regular file, or the wrong one.
std::error_code Refused() { return ErrorOf(EINVAL); }

// The kernel's calls answer this when they cannot serve these two files at
// all, rather than failing on the bytes.
bool Unsupported(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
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

std::error_code FileHandle::Close() {
  const int fd = Descriptor(m_handle);
  m_handle = kClosed;
  return close(fd) == 0 ? std::error_code() : FailedCallError();
}

std::error_code LinkForCopy(const Directory& from, const std::string& name, const Directory& to,
                            const std::string& toName) {
  if (const std::error_code refused = Refusal(name)) return refused;
  if (const std::error_code refused = Refusal(toName)) return refused;
  if (linkat(Descriptor(from.nativeHandle()), name.c_str(), Descriptor(to.nativeHandle()),
             toName.c_str(), 0) != 0) {
    return FailedCallError();
  }
  return std::error_code();
}

bool CopiesMayLink() { return true; }

// A refusal of one file (its owner, say) is not one of the file system.
bool LinksCannotBeMade(std::error_code error) {
  return error == ErrorOf(EXDEV) || error == ErrorOf(EOPNOTSUPP);
}

namespace {
// An open descriptor as a handle, or the open's error.
Result<FileHandle> Opened(int fd) {
  if (fd < 0) return FailedCallError();
  return FileHandle(fd);
}

// The entry as it is before the open: a regular file, a link not followed.
std::error_code Examine(int at, const std::string& name, struct stat* status) {
  if (fstatat(at, name.c_str(), status, AT_SYMLINK_NOFOLLOW) != 0) return FailedCallError();
  return S_ISREG(status->st_mode) ? std::error_code() : Refused();
}
}  // namespace

Result<FileHandle> OpenRegularForReading(const Directory& directory, const std::string& name,
                                         bool listedAsFile, std::uint64_t* size) {
  if (const std::error_code refused = Refusal(name)) return refused;
  const int at = Descriptor(directory.nativeHandle());
  struct stat before = {};
  if (!listedAsFile) {
    if (const std::error_code error = Examine(at, name, &before)) return error;
  }
  // Not blocking: should the name have become a FIFO since, the open must
  // not wait for a writer; the check after it refuses what is no longer a
  // regular file, or no longer the one that was examined.
  Result<FileHandle> file = Opened(openat(at, name.c_str(), kReadFlags));
  if (!file) return file;
  struct stat after = {};
  if (fstat(Descriptor(file->nativeHandle()), &after) != 0) return FailedCallError();
  if (!S_ISREG(after.st_mode) || (!listedAsFile && !SameFile(before, after))) return Refused();
  *size = static_cast<std::uint64_t>(after.st_size);
  return file;
}

Result<FileHandle> CreateNewFile(const Directory& directory, const std::string& name) {
  if (const std::error_code refused = Refusal(name)) return refused;
  return Opened(openat(Descriptor(directory.nativeHandle()), name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
}

namespace {
// Cutting the source's own file would leave the copy nothing to read.
std::error_code Empty(const FileHandle& file, const FileHandle& source) {
  struct stat own = {};
  struct stat from = {};
  if (fstat(Descriptor(file.nativeHandle()), &own) != 0 ||
      fstat(Descriptor(source.nativeHandle()), &from) != 0) {
    return FailedCallError();
  }
  if (SameFile(own, from)) return Refused();
  return ftruncate(Descriptor(file.nativeHandle()), 0) == 0 ? std::error_code() : FailedCallError();
}
}  // namespace

Result<FileHandle> OpenForWriting(const std::string& target, const FileHandle& source,
                                  bool* created) {
  *created = false;
  if (const std::error_code refused = Refusal(target)) return refused;
  const int flags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  const int fd = open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) {
    *created = true;
    return FileHandle(fd);
  }
  if (errno != EEXIST) return FailedCallError();
  // Not blocking: a FIFO there would keep the browser waiting for a reader.
  Result<FileHandle> file = Opened(open(target.c_str(), flags | O_NONBLOCK));
  if (!file) return file;
  if (const std::error_code error = Empty(*file, source)) return error;
  return file;
}

namespace {
// One step through the buffer: the bytes moved, 0 at the end, or -1 with
// `failure` telling which side failed and why.
ssize_t ReadAndWrite(int in, int out, std::vector<char>& buffer, std::uint64_t step,
                     ByteCopy* failure) {
  if (buffer.empty()) buffer.resize(kBufferSize);
  const size_t wanted = static_cast<size_t>(std::min<std::uint64_t>(step, buffer.size()));
  ssize_t read;
  do {
    read = ::read(in, buffer.data(), wanted);
  } while (read < 0 && errno == EINTR);
  if (read < 0) *failure = ByteCopy{ByteCopy::End::ReadFailed, FailedCallError()};
  if (read > 0) {
    if (const std::error_code error = WriteAll(out, buffer.data(), static_cast<size_t>(read))) {
      *failure = ByteCopy{ByteCopy::End::WriteFailed, error};
      return -1;
    }
  }
  return read;
}
}  // namespace

// The kernel's calls advance both offsets, so when one gives up on a file
// the next way goes on from where it stopped. A fault in a kernel call does
// not say which side failed; the reads and writes that take over tell.
ByteCopy ByteCopier::Copy(const FileHandle& from, const FileHandle& to, std::uint64_t size,
                          CopyProgress* progress) {
  const int in = Descriptor(from.nativeHandle());
  const int out = Descriptor(to.nativeHandle());
  const std::uint64_t largest = progress ? kProgressStep : kLargestStep;
  // Files of the system's own (/proc) say they are empty and are not: an
  // empty file is read to its end to make sure.
  bool toTheEnd = size == 0;
  Way way = m_way;
  for (std::uint64_t done = 0; toTheEnd || done < size;) {
    const std::uint64_t step = toTheEnd ? largest : std::min(size - done, largest);
    ssize_t moved = -1;
    ByteCopy failure{ByteCopy::End::Complete, std::error_code()};
#if defined(__linux__)
    if (way == Way::KernelCopy) {
      moved = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(step), 0);
    } else if (way == Way::SendFile) {
      moved = sendfile(out, in, nullptr, static_cast<size_t>(step));
    }
#else
    way = Way::ReadWrite;
#endif
    if (way == Way::ReadWrite) moved = ReadAndWrite(in, out, m_buffer, step, &failure);
    if (moved < 0) {
      if (way == Way::ReadWrite) return failure;
      if (errno == EINTR) continue;
      if (Unsupported(errno) && done == 0) {
        // Refused for these two files: the next way, for later files too.
        way = way == Way::KernelCopy ? Way::SendFile : Way::ReadWrite;
        m_way = way;
      } else {
        way = Way::ReadWrite;
      }
      continue;
    }
    if (moved == 0) break;
    done += static_cast<std::uint64_t>(moved);
    if (progress && !progress->Moved(done)) return ByteCopy{ByteCopy::End::Stopped, {}};
  }
  return ByteCopy{ByteCopy::End::Complete, {}};
}
