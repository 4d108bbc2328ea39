#include "platform/regular_file.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"

namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Shared as the C runtime's open shares a file: other readers and writers
// go on while the plug-in reads or writes.
constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition) {
  return CreateFileW(path.c_str(), access, kShared, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// Pieces no larger than one ReadFile or WriteFile call can count.
constexpr size_t kLargestPiece = size_t{1} << 30;

Result<uint64_t> SizeOf(HANDLE file) {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file, &length)) return FailedCallError();
  return static_cast<uint64_t>(length.QuadPart);
}

// Whether the open file is one on a disk (no pipe, no console), and its
// size then.
std::error_code Classify(HANDLE file, std::optional<uint64_t>* size) {
  if (GetFileType(file) != FILE_TYPE_DISK) return NotARegularFile();
  if (const Result<uint64_t> length = SizeOf(file)) *size = *length;
  return {};
}

// All `count` bytes from `offset` on, or with none at the file's end as it
// is when each piece goes (both halves of the offset all ones); *written
// tells how many went in.
std::error_code WriteWhole(HANDLE file, const char* data, size_t count,
                           std::optional<uint64_t> offset, uint64_t* written) {
  *written = 0;
  while (count > 0) {
    const uint64_t at = offset ? *offset + *written : UINT64_MAX;
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
    if (!WriteFile(file, data, wanted, &put, &where)) return FailedCallError();
    if (put == 0) return ErrorOf(ERROR_WRITE_FAULT);
    data += put;
    *written += put;
    count -= put;
  }
  return {};
}

std::error_code MoveTo(HANDLE file, uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return FailedCallError();
  return {};
}

}  // namespace

std::error_code NotARegularFile() { return ErrorOf(ERROR_NOT_SUPPORTED); }

RegularFile::~RegularFile() { static_cast<void>(Close()); }

std::error_code RegularFile::OpenForReading(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(ERROR_INVALID_NAME);
  HANDLE file = Open(SystemPath(path), GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return FailedCallError();
  m_handle = reinterpret_cast<intptr_t>(file);
  return Classify(file, &m_sizeAtOpen);
}

std::error_code RegularFile::OpenForWriting(const std::string& path, Writes) {
  // Both kinds of writes take the same handle: an append names the end as its
  // offset, which the system resolves as it writes.
  if (!IsSystemPath(path)) return ErrorOf(ERROR_INVALID_NAME);
  const std::wstring wide = SystemPath(path);
  HANDLE file = Open(wide, GENERIC_WRITE, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // Created here, and only here, so that a failed write knows it may remove it.
    file = Open(wide, GENERIC_WRITE, CREATE_NEW);
    m_created = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      file = Open(wide, GENERIC_WRITE, OPEN_EXISTING);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return FailedCallError();
  m_handle = reinterpret_cast<intptr_t>(file);
  return Classify(file, &m_sizeAtOpen);
}

Result<size_t> RegularFile::Read(char* into, size_t count) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
  if (!ReadFile(Handle(m_handle), into, wanted, &got, nullptr)) return FailedCallError();
  return static_cast<size_t>(got);
}

std::error_code RegularFile::WriteAt(uint64_t offset, const char* data, size_t count) {
  uint64_t written = 0;
  return WriteWhole(Handle(m_handle), data, count, offset, &written);
}

std::error_code RegularFile::Append(const char* data, size_t count, uint64_t* written) {
  return WriteWhole(Handle(m_handle), data, count, std::nullopt, written);
}

Result<uint64_t> RegularFile::CurrentSize() const { return SizeOf(Handle(m_handle)); }

std::error_code RegularFile::Truncate(uint64_t length) {
  if (const std::error_code error = MoveTo(Handle(m_handle), length)) return error;
  if (!SetEndOfFile(Handle(m_handle))) return FailedCallError();
  return {};
}

std::error_code RegularFile::Close() {
  if (m_handle == -1) return {};
  HANDLE file = Handle(m_handle);
  m_handle = -1;
  if (!CloseHandle(file)) return FailedCallError();
  return {};
}

std::error_code RemoveFile(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(ERROR_INVALID_NAME);
  if (!DeleteFileW(SystemPath(path).c_str())) return FailedCallError();
  return {};
}
