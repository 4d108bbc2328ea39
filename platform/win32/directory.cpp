#include "platform/directory.h"

#include <windows.h>
#include <winioctl.h>

#include <vector>

#include "platform/file_open.h"
#include "platform/path_style.h"
#include "platform/win32/file_information.h"
#include "platform/win32/relative_create.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

// Win32 names an entry by path only. A directory is held open without
// FILE_SHARE_DELETE, so while the handle lives nobody can rename, remove or
// replace it, and a path joined to it keeps naming an entry of that very
// directory.
namespace {
constexpr std::intptr_t kWorkingDirectory = 0;  // no handle; entries are whole paths

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::error_code Refusal(const std::string& name) {
  return IsSystemPath(name) ? std::error_code() : ErrorOf(ERROR_INVALID_NAME);
}

// What a call that answers nonzero on success hands back.
std::error_code Outcome(BOOL done) { return done ? std::error_code() : FailedCallError(); }

std::wstring Wide(const std::string& path) { return SystemPath(path); }

EntryType FromAttributes(DWORD attributes) {
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return directory ? EntryType::DirectoryLink : EntryType::Link;
  if (directory) return EntryType::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryType::Special;
  return EntryType::File;
}

// The entry itself: a reparse point is opened as such, never followed.
Result<HANDLE> OpenEntry(const std::string& path, DWORD access, DWORD share, DWORD flags) {
  if (const std::error_code refused = Refusal(path)) return refused;
  const HANDLE handle = CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailedCallError();
  return handle;
}

// An entry opened to read what the system keeps about it, never followed.
Result<HANDLE> OpenForAttributes(const std::string& path) {
  return OpenEntry(path, FILE_READ_ATTRIBUTES,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                   FILE_FLAG_OPEN_REPARSE_POINT);
}

// The reparse data of a symbolic link or a junction; the headers that
// declare it are the driver kit's.
struct ReparseData {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};

// None when the data is of no link this code knows.
std::optional<std::wstring> LinkText(const std::vector<char>& buffer, DWORD size) {
  if (size < sizeof(ReparseData)) return std::nullopt;
  ReparseData data;
  memcpy(&data, buffer.data(), sizeof data);
  size_t names;  // where the names start: a symbolic link has a flags word more
  if (data.tag == IO_REPARSE_TAG_SYMLINK) {
    names = sizeof(ReparseData) + sizeof(ULONG);
  } else if (data.tag == IO_REPARSE_TAG_MOUNT_POINT) {
    names = sizeof(ReparseData);
  } else {
    return std::nullopt;
  }
  const bool print = data.printLength > 0;
  const size_t offset = names + (print ? data.printOffset : data.substituteOffset);
  const size_t length = print ? data.printLength : data.substituteLength;
  if (offset + length > size) return std::nullopt;
  std::wstring text(length / sizeof(wchar_t), L'\0');
  memcpy(&text[0], buffer.data() + offset, text.size() * sizeof(wchar_t));
  // A junction's substitute name is in the object manager's form.
  if (!print && text.compare(0, 4, L"\\??\\") == 0) text.erase(0, 4);
  return text;
}

// Some systems follow a link even when asked to open the link itself, and then
// report the target's attributes by the handle; the path's own attributes are
// asked as well.
bool IsReparsePoint(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The path as the system took it: ".." and "." are resolved by their text
// when a path is opened, so the parent of the result is the parent of what
// was opened.
std::string FullPath(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return WideToUtf8(full);
}
}  // namespace

bool NameIsTaken(std::error_code error) {
  return error == ErrorOf(ERROR_ALREADY_EXISTS) || error == ErrorOf(ERROR_FILE_EXISTS);
}

namespace {
// Why an open entry is no directory to hand out; empty when it is one.
std::error_code NoDirectory(HANDLE handle, Directory::FinalLink finalLink) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(handle);
  if (!information || !(information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return ErrorOf(ERROR_DIRECTORY);
  if (finalLink == Directory::FinalLink::Refuse &&
      (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return ErrorOf(ERROR_CANT_RESOLVE_FILENAME);
  }
  return std::error_code();
}
}  // namespace

Result<Directory> Directory::Open(const std::string& path, FinalLink finalLink) {
  // To the system "C:" alone is the drive's working directory; a node that
  // reads "C:" stands for the drive's root.
  if (IsBareDriveDesignator(path, kWindowsPathStyle)) return Open(path + '\\', finalLink);
  if (const std::error_code refused = Refusal(path)) return refused;
  if (finalLink == FinalLink::Refuse && IsReparsePoint(path))
    return ErrorOf(ERROR_CANT_RESOLVE_FILENAME);
  const DWORD flags = finalLink == FinalLink::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  const Result<HANDLE> handle =
      OpenEntry(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                FILE_SHARE_READ | FILE_SHARE_WRITE, flags);
  if (!handle) return handle.error();
  if (const std::error_code refusal = NoDirectory(*handle, finalLink)) {
    CloseHandle(*handle);
    return refusal;
  }
  return Directory(reinterpret_cast<std::intptr_t>(*handle), FullPath(path));
}

Directory Directory::WorkingDirectory() { return Directory(kWorkingDirectory, std::string()); }

void Directory::Close() {
  if (m_handle != kClosed && m_handle != kWorkingDirectory) CloseHandle(Native(m_handle));
  m_handle = kClosed;
}

bool Directory::isOpen() const { return m_handle != kClosed; }

namespace {
std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '\\') return directory + name;
  return directory + '\\' + name;
}
}  // namespace

std::string Directory::entryPath(const std::string& name) const { return Join(m_path, name); }

Result<Directory> Directory::OpenChild(const std::string& name) const {
  return Open(Join(m_path, name), FinalLink::Refuse);
}

std::error_code Directory::NotTheExpectedDirectory() { return ErrorOf(ERROR_PATH_NOT_FOUND); }

Result<Directory> Directory::OpenParent() const {
  std::string own = m_path;
  // A drive's root ("C:\\") keeps its separator; any other path drops them.
  while (own.size() > 3 && own.back() == '\\') own.pop_back();
  const size_t separator = own.find_last_of('\\');
  if (separator == std::string::npos) return ErrorOf(ERROR_PATH_NOT_FOUND);
  std::string parent = own.substr(0, separator);
  // "C:" alone names the drive's working directory, not its root.
  if (parent.empty() || parent.back() == ':') parent += '\\';
  return Open(parent, FinalLink::Follow);
}

Result<FileIdentity> Directory::identity() const {
  if (m_handle != kWorkingDirectory) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(Native(m_handle));
    if (!information) return FailedCallError();
    return IdentityOf(*information);
  }
  const Result<Directory> here = Open(".", FinalLink::Follow);
  if (!here) return here.error();
  return here->identity();
}

std::error_code Directory::Visit(const EntryVisitor& visit) const {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(Join(m_path, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return FailedCallError();
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..")
      visit(WideToUtf8(name), FromAttributes(found.dwFileAttributes));
  } while (FindNextFileW(search, &found));
  const DWORD end = GetLastError();
  FindClose(search);
  return end == ERROR_NO_MORE_FILES ? std::error_code() : ErrorOf(end);
}

std::error_code Directory::List(std::vector<DirectoryEntry>* entries) const {
  entries->clear();
  return Visit([entries](std::string_view name, EntryType type) {
    entries->push_back(DirectoryEntry{std::string(name), type});
  });
}

bool Directory::ListedAsDirectory(const DirectoryEntry& entry) const {
  return entry.type == EntryType::Directory || entry.type == EntryType::DirectoryLink;
}

Result<EntryStatus> Directory::Stat(const std::string& name) const {
  const Result<HANDLE> handle = OpenForAttributes(Join(m_path, name));
  if (!handle) return handle.error();
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(*handle);
  const std::error_code error = information ? std::error_code() : FailedCallError();
  CloseHandle(*handle);
  if (!information) return error;
  const DWORD own = GetFileAttributesW(Wide(Join(m_path, name)).c_str());
  const DWORD attributes = own == INVALID_FILE_ATTRIBUTES ? information->dwFileAttributes : own;
  const std::uint64_t size =
      (std::uint64_t(information->nFileSizeHigh) << 32) | information->nFileSizeLow;
  return EntryStatus{FromAttributes(attributes), IdentityOf(*information), size};
}

std::error_code Directory::MakeSubdirectory(const std::string& name) const {
  const std::string path = Join(m_path, name);
  if (const std::error_code refused = Refusal(path)) return refused;
  return Outcome(CreateDirectoryW(Wide(path).c_str(), nullptr));
}

// Made and opened in one call relative to this directory's handle, so the
// handle is the directory just made, whatever is put at its name later. The
// working directory has no handle: there the path serves, and Open refuses a
// reparse point put in the new directory's place.
Result<Directory> Directory::MakeChild(const std::string& name) const {
  const std::string path = Join(m_path, name);
  if (const std::error_code refused = Refusal(path)) return refused;
  if (m_handle == kWorkingDirectory) {
    if (const std::error_code error = MakeSubdirectory(name)) return error;
    Result<Directory> made = OpenChild(name);
    if (!made) return ErrorOf(ERROR_ALREADY_EXISTS);
    return made;
  }
  const Result<HANDLE> made = CreateRelative(Native(m_handle), name, true);
  if (!made) return made.error();
  return Directory(reinterpret_cast<std::intptr_t>(*made), FullPath(path));
}

std::error_code Directory::Unlink(const std::string& name) const {
  const std::string path = Join(m_path, name);
  if (const std::error_code refused = Refusal(path)) return refused;
  return Outcome(DeleteFileW(Wide(path).c_str()));
}

std::error_code Directory::RemoveSubdirectory(const std::string& name) const {
  const std::string path = Join(m_path, name);
  if (const std::error_code refused = Refusal(path)) return refused;
  return Outcome(RemoveDirectoryW(Wide(path).c_str()));
}

std::error_code Directory::Rename(const std::string& name, const Directory& to,
                                  const std::string& toName) const {
  const std::string from = Join(m_path, name);
  const std::string onto = Join(to.m_path, toName);
  if (const std::error_code refused = Refusal(from)) return refused;
  if (const std::error_code refused = Refusal(onto)) return refused;
  return Outcome(MoveFileW(Wide(from).c_str(), Wide(onto).c_str()));
}

Result<std::string> Directory::ReadSymbolicLink(const std::string& name) const {
  const Result<HANDLE> handle = OpenForAttributes(Join(m_path, name));
  if (!handle) return handle.error();
  std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  const std::error_code error =
      Outcome(DeviceIoControl(*handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                              static_cast<DWORD>(buffer.size()), &size, nullptr));
  CloseHandle(*handle);
  if (error) return error;
  const std::optional<std::wstring> text = LinkText(buffer, size);
  if (!text) return ErrorOf(ERROR_NOT_A_REPARSE_POINT);
  return WideToUtf8(*text);
}

std::error_code Directory::MakeSymbolicLink(const std::string& name, const std::string& target,
                                            bool toDirectory) const {
  const std::string path = Join(m_path, name);
  if (const std::error_code refused = Refusal(path)) return refused;
  if (const std::error_code refused = Refusal(target)) return refused;
  const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                      (toDirectory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
  if (!CreateSymbolicLinkW(Wide(path).c_str(), Utf8ToWide(target).c_str(), flags))
    return FailedCallError();
  // Some systems answer success and make nothing; the caller must not count
  // on a link that is not there.
  if (GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
    return ErrorOf(ERROR_NOT_SUPPORTED);
  return std::error_code();
}
