#include "platform/file_copy.h"

#include <windows.h>

#include <vector>

#include "platform/file_open.h"
#include "platform/win32/file_information.h"
#include "platform/win32/relative_create.h"
#include "platform/win32/system_path.h"

namespace {
const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
constexpr DWORD kBufferSize = 256 * 1024;

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

FileHandle Wrap(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? FileHandle()
                                        : FileHandle(reinterpret_cast<std::intptr_t>(handle));
}

bool WriteAll(HANDLE file, const char* bytes, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, size, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}
}  // namespace

FileHandle::~FileHandle() {
  if (isOpen()) CloseHandle(Native(m_handle));
}

FileHandle::FileHandle(FileHandle&& other) noexcept : m_handle(other.m_handle) {
  other.m_handle = kClosed;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (isOpen()) CloseHandle(Native(m_handle));
    m_handle = other.m_handle;
    other.m_handle = kClosed;
  }
  return *this;
}

bool FileHandle::isOpen() const { return m_handle != kClosed; }

bool FileHandle::Close() {
  const HANDLE handle = Native(m_handle);
  m_handle = kClosed;
  return CloseHandle(handle);
}

// A Windows copy always duplicates the bytes.
bool LinkForCopy(const Directory&, const std::string&, const Directory&, const std::string&) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

bool CopiesMayLink() { return false; }

bool LinksCannotBeMade(unsigned long) { return true; }

// The listing's attributes are the search's, which a swap since may have
// outdated; the open file's own decide.
FileHandle OpenRegularForReading(const Directory& directory, const std::string& name, bool,
                                 std::uint64_t* size) {
  const std::string path = directory.entryPath(name);
  if (!IsSystemPath(path)) return FileHandle();
  FileHandle file = Wrap(CreateFileW(
      SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.isOpen()) return file;
  BY_HANDLE_FILE_INFORMATION information = {};
  const HANDLE handle = Native(file.nativeHandle());
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return FileHandle();
  }
  *size = (std::uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  return file;
}

// Win32 makes a file by path only; the directory's handle, held without
// delete sharing, keeps the path naming an entry of that very directory.
FileHandle CreateNewFile(const Directory& directory, const std::string& name) {
  const std::string path = directory.entryPath(name);
  if (!IsSystemPath(path)) return FileHandle();
  return Wrap(CreateFileW(
      SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
      nullptr));
}

FileHandle OpenForWriting(const std::string& target, const FileHandle& source, bool* created) {
  *created = false;
  if (!IsSystemPath(target)) return FileHandle();
  const std::wstring path = SystemPath(target);
  const auto open = [&](DWORD disposition) {
    return Wrap(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr));
  };
  FileHandle file = open(CREATE_NEW);
  if (file.isOpen()) {
    *created = true;
    return file;
  }
  if (GetLastError() != ERROR_FILE_EXISTS) return file;
  file = open(OPEN_EXISTING);
  if (!file.isOpen()) return file;
  // Cutting the source's own file would leave the copy nothing to read.
  const auto own = Information(Native(file.nativeHandle()));
  const auto from = Information(Native(source.nativeHandle()));
  if (!own || !from || IdentityOf(*own) == IdentityOf(*from) ||
      !SetEndOfFile(Native(file.nativeHandle()))) {
    return FileHandle();
  }
  return file;
}

// Windows has no kernel copy between two open files; the buffer serves.
ByteCopy ByteCopier::Copy(const FileHandle& from, const FileHandle& to, std::uint64_t,
                          CopyProgress* progress) {
  if (m_buffer.empty()) m_buffer.resize(kBufferSize);
  std::uint64_t done = 0;
  std::uint64_t told = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(Native(from.nativeHandle()), m_buffer.data(), kBufferSize, &read, nullptr)) {
      return ByteCopy::ReadFailed;
    }
    if (read == 0) return ByteCopy::Complete;
    if (!WriteAll(Native(to.nativeHandle()), m_buffer.data(), read)) return ByteCopy::WriteFailed;
    done += read;
    if (progress && done - told >= kProgressStep) {
      told = done;
      if (!progress->Moved(done)) return ByteCopy::Stopped;
    }
  }
}
