/*
 * Reads, writes and resizes a regular file through the one descriptor in m_handle. Both opens
 * store the descriptor before Classify examines it, so that Close or the destructor also releases
 * a file that was refused. Interrupted calls are repeated; WriteWhole goes on after short writes
 * too, while Read may give fewer bytes than asked for.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_open.h"
#include "platform/posix/system_error.h"

namespace {

// Without O_NONBLOCK, opening a FIFO could wait for its other end before Classify gets to refuse
// it.
constexpr int kNoWait = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

int Descriptor(intptr_t handle) { return static_cast<int>(handle); }

// Whether the open file is a regular one, and its size then.
std::error_code Classify(int fd, std::optional<uint64_t>* size) {
  struct stat status;
  if (fstat(fd, &status) != 0) return FailedCallError();
  if (!S_ISREG(status.st_mode)) return NotARegularFile();
  *size = static_cast<uint64_t>(status.st_size);
  return {};
}

// All `count` bytes from `offset` on, or with none at the file's end (a file
// opened with O_APPEND); *written tells how many went in.
std::error_code WriteWhole(int fd, const char* data, size_t count, std::optional<uint64_t> offset,
                           uint64_t* written) {
  *written = 0;
  while (count > 0) {
    // A short write goes on where it stopped: from offset 100 with 30 bytes in, the next call
    // writes at 130.
    const ssize_t put = offset ? pwrite(fd, data, count, static_cast<off_t>(*offset + *written))
                               : write(fd, data, count);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return FailedCallError();
    // No progress and no error would otherwise repeat this loop forever.
    if (put == 0) return ErrorOf(EIO);
    data += put;
    *written += static_cast<uint64_t>(put);
    count -= static_cast<size_t>(put);
  }
  return {};
}

}  // namespace

std::error_code NotARegularFile() { return ErrorOf(ENOTSUP); }

RegularFile::~RegularFile() { static_cast<void>(Close()); }

std::error_code RegularFile::OpenForReading(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(EINVAL);
  const int fd = open(path.c_str(), O_RDONLY | kNoWait);
  if (fd < 0) return FailedCallError();
  m_handle = fd;
  return Classify(fd, &m_sizeAtOpen);
}

std::error_code RegularFile::OpenForWriting(const std::string& path, Writes writes) {
  if (!IsSystemPath(path)) return ErrorOf(EINVAL);
  // O_APPEND also sends pwrite() to the end on Linux, so only appends have it.
  const int flags = O_WRONLY | kNoWait | (writes == Writes::atTheEnd ? O_APPEND : 0);
  int fd = open(path.c_str(), flags);
  if (fd < 0 && errno == ENOENT) {
    // Created here, and only here, so that a failed write knows it may remove it.
    fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    m_created = fd >= 0;
    // Something else created the file between the two opens. It is opened as an existing one, and
    // m_created stays false.
    if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), flags);
  }
  if (fd < 0) return FailedCallError();
  m_handle = fd;
  return Classify(fd, &m_sizeAtOpen);
}

// With a count above 0, a result of 0 means the file's end.
Result<size_t> RegularFile::Read(char* into, size_t count) {
  for (;;) {
    const ssize_t got = read(Descriptor(m_handle), into, count);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return FailedCallError();
  }
}

// On an error, part of the data may already be in the file; unlike Append, this does not tell how
// much.
std::error_code RegularFile::WriteAt(uint64_t offset, const char* data, size_t count) {
  uint64_t written = 0;
  return WriteWhole(Descriptor(m_handle), data, count, offset, &written);
}

std::error_code RegularFile::Append(const char* data, size_t count, uint64_t* written) {
  return WriteWhole(Descriptor(m_handle), data, count, std::nullopt, written);
}

Result<uint64_t> RegularFile::CurrentSize() const {
  struct stat status;
  if (fstat(Descriptor(m_handle), &status) != 0) return FailedCallError();
  return static_cast<uint64_t>(status.st_size);
}

// A length past the end extends the file with zero bytes.
std::error_code RegularFile::Truncate(uint64_t length) {
  if (ftruncate(Descriptor(m_handle), static_cast<off_t>(length)) != 0) return FailedCallError();
  return {};
}

std::error_code RegularFile::Close() {
  if (m_handle < 0) return {};
  const int fd = Descriptor(m_handle);
  // Cleared before close, so that even after a failure a second Close does not hit a descriptor
  // number that was given out again.
  m_handle = -1;
  if (close(fd) != 0) return FailedCallError();
  return {};
}

// Removes the name, or a link itself; descriptors already open on the file go on working.
std::error_code RemoveFile(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(EINVAL);
  if (unlink(path.c_str()) != 0) return FailedCallError();
  return {};
}
