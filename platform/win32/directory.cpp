#include "platform/directory.h"

#include <windows.h>
#include <winioctl.h>

#include <vector>

#include "platform/file_open.h"
#include "platform/path_style.h"
#include "platform/win32/file_information.h"
#include "platform/win32/relative_create.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

// Win32 names an entry by path only. A directory is held open without
// FILE_SHARE_DELETE, so while the handle lives nobody can rename, remove or
// replace it, and a path joined to it keeps naming an entry of that very
// directory.
namespace {
constexpr std::intptr_t kWorkingDirectory = 0;  // no handle; entries are whole paths

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool Refused(const std::string& name) {
  if (IsSystemPath(name)) return false;
  SetLastError(ERROR_INVALID_NAME);
  return true;
}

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
HANDLE OpenEntry(const std::string& path, DWORD access, DWORD share, DWORD flags) {
  if (Refused(path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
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

bool ListingIsASearch() { return true; }

bool NameIsTaken(unsigned long error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

unsigned long LastSystemError() { return GetLastError(); }

Directory Directory::Open(const std::string& path, FinalLink finalLink) {
  // To the system "C:" alone is the drive's working directory; a node that
  // reads "C:" stands for the drive's root.
  if (IsBareDriveDesignator(path, kWindowsPathStyle)) return Open(path + '\\', finalLink);
  if (finalLink == FinalLink::Refuse && !Refused(path) && IsReparsePoint(path)) {
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return Directory();
  }
  const DWORD flags = finalLink == FinalLink::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  const HANDLE handle = OpenEntry(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, flags);
  if (handle == INVALID_HANDLE_VALUE) return Directory();
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(handle);
  DWORD refusal = ERROR_SUCCESS;
  if (!information || !(information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    refusal = ERROR_DIRECTORY;
  } else if (finalLink == FinalLink::Refuse &&
             (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    refusal = ERROR_CANT_RESOLVE_FILENAME;
  }
  if (refusal != ERROR_SUCCESS) {
    CloseHandle(handle);
    SetLastError(refusal);
    return Directory();
  }
  return Directory(reinterpret_cast<std::intptr_t>(handle), FullPath(path));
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

Directory Directory::OpenChild(const std::string& name) const {
  return Open(Join(m_path, name), FinalLink::Refuse);
}

Directory Directory::OpenParent() const {
  std::string own = m_path;
  // A drive's root ("C:\\") keeps its separator; any other path drops them.
  while (own.size() > 3 && own.back() == '\\') own.pop_back();
  const size_t separator = own.find_last_of('\\');
  if (separator == std::string::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return Directory();
  }
  std::string parent = own.substr(0, separator);
  // "C:" alone names the drive's working directory, not its root.
  if (parent.empty() || parent.back() == ':') parent += '\\';
  return Open(parent, FinalLink::Follow);
}

std::optional<FileIdentity> Directory::identity() const {
  if (m_handle != kWorkingDirectory) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(Native(m_handle));
    if (!information) return std::nullopt;
    return IdentityOf(*information);
  }
  const Directory here = Open(".", FinalLink::Follow);
  if (!here.isOpen()) return std::nullopt;
  return here.identity();
}

bool Directory::Visit(const EntryVisitor& visit) const {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(Join(m_path, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..")
      visit(WideToUtf8(name), FromAttributes(found.dwFileAttributes));
  } while (FindNextFileW(search, &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return complete;
}

bool Directory::List(std::vector<DirectoryEntry>* entries) const {
  entries->clear();
  return Visit([entries](std::string_view name, EntryType type) {
    entries->push_back(DirectoryEntry{std::string(name), type});
  });
}

bool Directory::ListedAsDirectory(const DirectoryEntry& entry) const {
  return entry.type == EntryType::Directory || entry.type == EntryType::DirectoryLink;
}

std::optional<EntryStatus> Directory::Stat(const std::string& name) const {
  const HANDLE handle = OpenEntry(Join(m_path, name), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = Information(handle);
  CloseHandle(handle);
  if (!information) return std::nullopt;
  const DWORD own = GetFileAttributesW(Wide(Join(m_path, name)).c_str());
  const DWORD attributes = own == INVALID_FILE_ATTRIBUTES ? information->dwFileAttributes : own;
  const std::uint64_t size =
      (std::uint64_t(information->nFileSizeHigh) << 32) | information->nFileSizeLow;
  return EntryStatus{FromAttributes(attributes), IdentityOf(*information), size};
}

bool Directory::MakeSubdirectory(const std::string& name) const {
  const std::string path = Join(m_path, name);
  return !Refused(path) && CreateDirectoryW(Wide(path).c_str(), nullptr);
}

// Made and opened in one call relative to this directory's handle, so the
// handle is the directory just made, whatever is put at its name later. The
// working directory has no handle: there the path serves, and Open refuses a
// reparse point put in the new directory's place.
Directory Directory::MakeChild(const std::string& name) const {
  const std::string path = Join(m_path, name);
  if (Refused(path)) return Directory();
  if (m_handle == kWorkingDirectory) {
    if (!MakeSubdirectory(name)) return Directory();
    Directory made = OpenChild(name);
    if (!made.isOpen()) SetLastError(ERROR_ALREADY_EXISTS);
    return made;
  }
  const HANDLE made = CreateRelative(Native(m_handle), name, true);
  if (made == INVALID_HANDLE_VALUE) return Directory();
  return Directory(reinterpret_cast<std::intptr_t>(made), FullPath(path));
}

bool Directory::Unlink(const std::string& name) const {
  const std::string path = Join(m_path, name);
  return !Refused(path) && DeleteFileW(Wide(path).c_str());
}

bool Directory::RemoveSubdirectory(const std::string& name) const {
  const std::string path = Join(m_path, name);
  return !Refused(path) && RemoveDirectoryW(Wide(path).c_str());
}

bool Directory::Rename(const std::string& name, const Directory& to,
                       const std::string& toName) const {
  const std::string from = Join(m_path, name);
  const std::string onto = Join(to.m_path, toName);
  return !Refused(from) && !Refused(onto) && MoveFileW(Wide(from).c_str(), Wide(onto).c_str());
}

std::optional<std::string> Directory::ReadSymbolicLink(const std::string& name) const {
  const HANDLE handle = OpenEntry(Join(m_path, name), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  const bool read = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), &size, nullptr);
  CloseHandle(handle);
  if (!read) return std::nullopt;
  const std::optional<std::wstring> text = LinkText(buffer, size);
  if (!text) {
    SetLastError(ERROR_NOT_A_REPARSE_POINT);
    return std::nullopt;
  }
  return WideToUtf8(*text);
}

bool Directory::MakeSymbolicLink(const std::string& name, const std::string& target,
                                 bool toDirectory) const {
  const std::string path = Join(m_path, name);
  if (Refused(path) || Refused(target)) return false;
  const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                      (toDirectory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
  if (!CreateSymbolicLinkW(Wide(path).c_str(), Utf8ToWide(target).c_str(), flags)) return false;
  // Some systems answer success and make nothing; the caller must not count
  // on a link that is not there.
  if (GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  return true;
}
