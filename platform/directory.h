// Directories held open as handles. Whatever is done to an entry is done
// relative to the directory that was opened, not by a path looked up again
// from the root, so a walk of a tree cannot be led out of it by a directory
// that someone swaps for a symbolic link meanwhile: the swapped name is met as
// the link it has become.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/result.h"

enum class EntryType {
  Unknown,        // the listing does not tell; Stat the entry to learn it
  File,           // a regular file
  Directory,      // a real directory, never a link to one
  Link,           // a symbolic link, or on Windows a reparse point that is no directory
  DirectoryLink,  // Windows: a junction or directory symbolic link (a directory
                  // that is a reparse point); POSIX reports links to
                  // directories as Link, since one unlink removes every link
  Special,        // a FIFO, socket or device
};

struct DirectoryEntry {
  std::string name;  // UTF-8
  EntryType type;
};

// What tells two files apart on one system: the device (the volume's serial
// number on Windows) and the file's number on it.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t index;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && index == other.index;
  }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

struct EntryStatus {
  EntryType type;  // never Unknown
  FileIdentity identity;
  std::uint64_t size;  // a regular file's bytes; for other kinds what the system records
};

// Every call below that can fail hands back the system's reason: errno, or
// GetLastError on Windows (see platform/result.h). A name or path that
// holds a NUL, which a call would cut short, fails as ENOENT (POSIX) or
// ERROR_INVALID_NAME (Windows) without reaching the system.

// Whether the error says that a name to be made was taken already.
bool NameIsTaken(std::error_code error);

class Directory {
 public:
  enum class FinalLink {
    Refuse,  // the path's last component must be a real directory
    Follow,  // a link to a directory opens that directory, as opendir does
  };

  // Opens the directory that the path names, or tells why it cannot: missing
  // (ENOENT; ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND), no directory
  // (ENOTDIR, ERROR_DIRECTORY), a final link refused (as the system's open
  // reports it; ERROR_CANT_RESOLVE_FILENAME), no permission.
  static Result<Directory> Open(const std::string& path, FinalLink finalLink = FinalLink::Refuse);

  // The process's working directory as a handle that is never closed: its
  // entries may be named by whole paths, relative or absolute, so one code
  // path serves a tree's top node and the entries below it.
  static Directory WorkingDirectory();

  Directory() = default;
  ~Directory();
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  // False for a handle made empty (default, moved from); every handle that
  // a call hands back is open.
  bool isOpen() const;

  // The subdirectory `name`, never through a link.
  Result<Directory> OpenChild(const std::string& name) const;
  // The directory that holds this one, as the system knows it (not by the
  // text of a path).
  Result<Directory> OpenParent() const;
  // The same, checked to be the directory `expected`: one that was let go
  // and is to be had again. Another directory there (the tree was moved
  // meanwhile) fails it as missing (ENOENT, ERROR_PATH_NOT_FOUND).
  Result<Directory> OpenParent(const FileIdentity& expected) const;
  // Who this directory is; an error only where the system cannot tell of an
  // open handle.
  Result<FileIdentity> identity() const;

  // Every entry in the order the system delivers them, "." and ".." left out.
  // The type is what the system's listing reports (POSIX d_type, which some
  // file systems leave Unknown; Windows the search's attributes). An error
  // when the listing cannot be read whole.
  [[nodiscard]] std::error_code List(std::vector<DirectoryEntry>* entries) const;
  // The same entries, each handed over as the system's buffer holds it: the
  // name lasts only for the call, so a caller that keeps a path of its own
  // need not copy the name first.
  using EntryVisitor = std::function<void(std::string_view name, EntryType type)>;
  [[nodiscard]] std::error_code Visit(const EntryVisitor& visit) const;

  // The entry itself, a link not followed.
  Result<EntryStatus> Stat(const std::string& name) const;

  // Whether a listed entry is a directory as a listing for script counts it.
  // POSIX: the entry's stat, which follows a link to what it names (the
  // listing's own type answers without a stat where it is the same: a real
  // directory, a file, a special file). Windows: the search's directory
  // attribute, which a directory link carries too.
  bool ListedAsDirectory(const DirectoryEntry& entry) const;

  [[nodiscard]] std::error_code MakeSubdirectory(const std::string& name) const;
  // Makes the subdirectory `name` and opens it, checked to be the directory
  // just made: a real directory (no link put in its place), on POSIX owned by
  // this process's user. A name that is taken fails it, and so does a
  // directory that someone else put there meanwhile: both with an error that
  // NameIsTaken accepts.
  Result<Directory> MakeChild(const std::string& name) const;
  // Deletes a file, a special file or a link; a Windows DirectoryLink goes
  // with RemoveSubdirectory.
  [[nodiscard]] std::error_code Unlink(const std::string& name) const;
  // Removes an empty directory, or on Windows a DirectoryLink (never what it
  // points to).
  [[nodiscard]] std::error_code RemoveSubdirectory(const std::string& name) const;

  // Renames the entry to `toName` in `to`, as the system's rename does it:
  // POSIX replaces an existing file (or empty directory) of that name and
  // fails between file systems; Windows (MoveFileW) fails when the name
  // exists and moves only files between volumes.
  [[nodiscard]] std::error_code Rename(const std::string& name, const Directory& to,
                                       const std::string& toName) const;

  // The text a link holds, unchanged; an error when `name` is no link
  // (EINVAL, ERROR_NOT_A_REPARSE_POINT).
  Result<std::string> ReadSymbolicLink(const std::string& name) const;
  // Windows needs to know whether the link will point to a directory. A
  // system that answers success and makes nothing fails it as
  // ERROR_NOT_SUPPORTED.
  [[nodiscard]] std::error_code MakeSymbolicLink(const std::string& name, const std::string& target,
                                                 bool toDirectory) const;

  // For the platform's own file code: the descriptor or HANDLE, and on
  // Windows the path by which the system's calls name an entry.
  std::intptr_t nativeHandle() const { return m_handle; }
  std::string entryPath(const std::string& name) const;

 private:
  Directory(std::intptr_t handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}
  void Close();
  // The system's "not found" for OpenParent's check: ENOENT, ERROR_PATH_NOT_FOUND.
  static std::error_code NotTheExpectedDirectory();

  // Both systems' "no handle": -1 as a descriptor and INVALID_HANDLE_VALUE.
  static constexpr std::intptr_t kClosed = -1;

  std::intptr_t m_handle = kClosed;
  std::string m_path;  // Windows only: the search and the path calls need it
};
