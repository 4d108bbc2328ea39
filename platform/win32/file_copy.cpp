/*
 * Copies one file's bytes to another through Win32 handles. The source comes from
 * OpenRegularForReading, the target from CreateNewFile, which takes no existing entry, or from
 * OpenForWriting, which empties an existing file. ByteCopier::Copy then moves the bytes through
 * its own buffer, starting at each handle's current position. The source must be open before
 * OpenForWriting, which compares the two files before it cuts anything. FileHandle owns its
 * handle, so an early return closes what was opened.
 */
#include "platform/file_copy.h"

#include <windows.h>

#include <vector>

#include "platform/file_open.h"
#include "platform/win32/file_information.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"

namespace {
// INVALID_HANDLE_VALUE is an integer cast to a pointer, which no constant expression may hold,
// hence const and not constexpr.
const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
constexpr DWORD kBufferSize = 256 * 1024;

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// An opened file as a handle, or the open's error.
Result<FileHandle> Wrap(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return FailedCallError();
  return FileHandle(reinterpret_cast<std::intptr_t>(handle));
}

// A write that takes no byte without an error found no room.
std::error_code WriteAll(HANDLE file, const char* bytes, DWORD size) {
  // A write may take only part: of 10 bytes with 4 taken, the next round starts 4 further on with
  // 6 left.
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, size, &written, nullptr)) return FailedCallError();
    if (written == 0) return ErrorOf(ERROR_DISK_FULL);
    bytes += written;
    size -= written;
  }
  return std::error_code();
}

std::error_code Refusal(const std::string& path) {
  return IsSystemPath(path) ? std::error_code() : ErrorOf(ERROR_INVALID_NAME);
}

// What the calls refuse on their own: no regular file, or the wrong one.
std::error_code Refused() { return ErrorOf(ERROR_INVALID_PARAMETER); }
}  // namespace

FileHandle::~FileHandle() {
  if (isOpen()) CloseHandle(Native(m_handle));
}

FileHandle::FileHandle(FileHandle&& other) noexcept : m_handle(other.m_handle) {
  other.m_handle = kClosed;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test a move onto itself would close the handle and lose it.
  if (this != &other) {
    if (isOpen()) CloseHandle(Native(m_handle));
    m_handle = other.m_handle;
    other.m_handle = kClosed;
  }
  return *this;
}

bool FileHandle::isOpen() const { return m_handle != kClosed; }

std::error_code FileHandle::Close() {
  const HANDLE handle = Native(m_handle);
  // Marked closed before the call, so that the destructor does not close the handle again, even
  // when CloseHandle fails.
  m_handle = kClosed;
  return CloseHandle(handle) ? std::error_code() : FailedCallError();
}

// A Windows copy always duplicates the bytes.
std::error_code LinkForCopy(const Directory&, const std::string&, const Directory&,
                            const std::string&) {
  return ErrorOf(ERROR_NOT_SUPPORTED);
}

bool CopiesMayLink() { return false; }

// Whatever the error, since LinkForCopy makes no link here.
bool LinksCannotBeMade(std::error_code) { return true; }

// The listing's attributes are the search's, which a swap since may have
// outdated; the open file's own decide.
Result<FileHandle> OpenRegularForReading(const Directory& directory, const std::string& name, bool,
                                         std::uint64_t* size) {
  const std::string path = directory.entryPath(name);
  if (const std::error_code refused = Refusal(path)) return refused;
  // A link is opened as itself, so that the attribute test below sees it; followed, it would pass
  // as its target. Without delete sharing nobody can rename or remove the source while it is open.
  Result<FileHandle> file = Wrap(CreateFileW(
      SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return file;
  const HANDLE handle = Native(file->nativeHandle());
  if (GetFileType(handle) != FILE_TYPE_DISK) return Refused();
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(handle);
  // The error is taken before the file's destructor calls CloseHandle, which could change it.
  if (!information) return FailedCallError();
  // *size is set only after this test, so a failed open leaves it as it was.
  if (information->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
    return Refused();
  *size = (std::uint64_t(information->nFileSizeHigh) << 32) | information->nFileSizeLow;
  return file;
}

// Win32 makes a file by path only; the directory's handle, held without
// delete sharing, keeps the path naming an entry of that very directory.
Result<FileHandle> CreateNewFile(const Directory& directory, const std::string& name) {
  const std::string path = directory.entryPath(name);
  if (const std::error_code refused = Refusal(path)) return refused;
  // CREATE_NEW tests the name and makes the file in one step, so a file that appears meanwhile is
  // never overwritten.
  return Wrap(CreateFileW(
      SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
      nullptr));
}

namespace {
// Cutting the source's own file would leave the copy nothing to read.
std::error_code Empty(const FileHandle& file, const FileHandle& source) {
  const auto own = Information(Native(file.nativeHandle()));
  if (!own) return FailedCallError();
  const auto from = Information(Native(source.nativeHandle()));
  if (!from) return FailedCallError();
  // Compared by identity, not by path: a hard link or another spelling of the path still names the
  // same file.
  if (IdentityOf(*own) == IdentityOf(*from)) return Refused();
  // The cut falls at the handle's position, which is 0 just after the open, so nothing of the old
  // content stays.
  return SetEndOfFile(Native(file.nativeHandle())) ? std::error_code() : FailedCallError();
}
}  // namespace

Result<FileHandle> OpenForWriting(const std::string& target, const FileHandle& source,
                                  bool* created) {
  *created = false;
  if (const std::error_code refused = Refusal(target)) return refused;
  const std::wstring path = SystemPath(target);
  // Unlike in CreateNewFile, a link at the target is followed.
  const auto open = [&](DWORD disposition) {
    return Wrap(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr));
  };
  // Creating comes first, so that *created is true only for a file this very call made.
  Result<FileHandle> made = open(CREATE_NEW);
  if (made) {
    *created = true;
    return made;
  }
  if (made.error() != ErrorOf(ERROR_FILE_EXISTS)) return made;
  // Opened without truncating, because Empty must first rule out that this is the source.
  Result<FileHandle> file = open(OPEN_EXISTING);
  if (!file) return file;
  if (const std::error_code error = Empty(*file, source)) return error;
  return file;
}

// Windows has no kernel copy between two open files; the buffer serves.
ByteCopy ByteCopier::Copy(const FileHandle& from, const FileHandle& to, std::uint64_t,
                          CopyProgress* progress) {
  if (m_buffer.empty()) m_buffer.resize(kBufferSize);
  std::uint64_t done = 0;
  std::uint64_t told = 0;
  // A file of 600 KiB goes in pieces of 256, 256 and 88 KiB; a fourth read of 0 bytes ends the
  // copy.
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(Native(from.nativeHandle()), m_buffer.data(), kBufferSize, &read, nullptr)) {
      return ByteCopy{ByteCopy::End::ReadFailed, FailedCallError()};
    }
    if (read == 0) return ByteCopy{ByteCopy::End::Complete, {}};
    if (const std::error_code error = WriteAll(Native(to.nativeHandle()), m_buffer.data(), read))
      return ByteCopy{ByteCopy::End::WriteFailed, error};
    done += read;
    // Moved gets the running total, not the last piece, and a final stretch shorter than
    // kProgressStep goes untold.
    if (progress && done - told >= kProgressStep) {
      told = done;
      // A stop leaves the bytes written so far in the target.
      if (!progress->Moved(done)) return ByteCopy{ByteCopy::End::Stopped, {}};
    }
  }
}
