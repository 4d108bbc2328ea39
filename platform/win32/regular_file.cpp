#include "platform/regular_file.h"

#include <windows.h>

#include "platform/file_open.h"
#include "platform/win32/wide.h"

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

// Whether the open file is one on a disk (no pipe, no console), and its
// size then.
RegularFile::Opened Classify(HANDLE file, std::optional<uint64_t>* size) {
  if (GetFileType(file) != FILE_TYPE_DISK) return RegularFile::Opened::notRegular;
  LARGE_INTEGER length;
  if (GetFileSizeEx(file, &length)) *size = static_cast<uint64_t>(length.QuadPart);
  return RegularFile::Opened::ok;
}

bool MoveTo(HANDLE file, uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

RegularFile::~RegularFile() { Close(); }

RegularFile::Opened RegularFile::OpenForReading(const std::string& path) {
  if (!IsSystemPath(path)) return Opened::failed;
  HANDLE file = Open(Utf8ToWide(path), GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return Opened::failed;
  m_handle = reinterpret_cast<intptr_t>(file);
  return Classify(file, &m_sizeAtOpen);
}

RegularFile::Opened RegularFile::OpenForWriting(const std::string& path, Writes) {
  // Both kinds of writes take the same handle: an append names the end as its
  // offset, which the system resolves as it writes.
  if (!IsSystemPath(path)) return Opened::failed;
  const std::wstring wide = Utf8ToWide(path);
  HANDLE file = Open(wide, GENERIC_WRITE, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // Created here, and only here, so that a failed write knows it may remove it.
    file = Open(wide, GENERIC_WRITE, CREATE_NEW);
    m_created = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      file = Open(wide, GENERIC_WRITE, OPEN_EXISTING);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return Opened::failed;
  m_handle = reinterpret_cast<intptr_t>(file);
  return Classify(file, &m_sizeAtOpen);
}

int64_t RegularFile::Read(char* into, size_t count) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
  if (!ReadFile(Handle(m_handle), into, wanted, &got, nullptr)) return -1;
  return got;
}

bool RegularFile::WriteAt(uint64_t offset, const char* data, size_t count) {
  if (!MoveTo(Handle(m_handle), offset)) return false;
  while (count > 0) {
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
    if (!WriteFile(Handle(m_handle), data, wanted, &put, nullptr) || put == 0) return false;
    data += put;
    count -= put;
  }
  return true;
}

bool RegularFile::Append(const char* data, size_t count, uint64_t* written) {
  *written = 0;
  while (count > 0) {
    // Both halves of the offset all ones: at the end as it is when this piece goes.
    OVERLAPPED atTheEnd = {};
    atTheEnd.Offset = 0xFFFFFFFF;
    atTheEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
    if (!WriteFile(Handle(m_handle), data, wanted, &put, &atTheEnd) || put == 0) return false;
    data += put;
    *written += put;
    count -= put;
  }
  return true;
}

std::optional<uint64_t> RegularFile::CurrentSize() const {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(Handle(m_handle), &length)) return std::nullopt;
  return static_cast<uint64_t>(length.QuadPart);
}

bool RegularFile::Truncate(uint64_t length) {
  return MoveTo(Handle(m_handle), length) && SetEndOfFile(Handle(m_handle)) != 0;
}

bool RegularFile::Close() {
  if (m_handle == -1) return true;
  HANDLE file = Handle(m_handle);
  m_handle = -1;
  return CloseHandle(file) != 0;
}

void RemoveFile(const std::string& path) {
  if (IsSystemPath(path)) DeleteFileW(Utf8ToWide(path).c_str());
}
