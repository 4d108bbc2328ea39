// Directories held open as handles. Whatever is done to an entry is done
// relative to the directory that was opened, not by a path looked up again
// from the root, so a walk of a tree cannot be led out of it by a directory
// that someone swaps for a symbolic link meanwhile: the swapped name is met as
// the link it has become.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The error code the last failed call left: errno, or GetLastError on Windows.
unsigned long LastSystemError();

// Whether the error says that a name to be made was taken already.
bool NameIsTaken(unsigned long error);

// Windows lists a directory by a search for every name in it, and a failed
// search does not tell whether the path is a directory at all: callers word
// the failure by what they tried.
bool ListingIsASearch();

class Directory {
 public:
  enum class FinalLink {
    Refuse,  // the path's last component must be a real directory
    Follow,  // a link to a directory opens that directory, as opendir does
  };

  // Opens the directory that the path names. When it cannot (missing, no
  // directory, a link refused, no permission), the result is not open and
  // LastSystemError tells why.
  static Directory Open(const std::string& path, FinalLink finalLink = FinalLink::Refuse);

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

  bool isOpen() const;

  // The subdirectory `name`, never through a link.
  Directory OpenChild(const std::string& name) const;
  // The directory that holds this one, as the system knows it (not by the
  // text of a path); compare its identity with the one expected.
  Directory OpenParent() const;
  std::optional<FileIdentity> identity() const;

  // Every entry in the order the system delivers them, "." and ".." left out.
  // The type is what the system's listing reports (POSIX d_type, which some
  // file systems leave Unknown; Windows the search's attributes). False when
  // the listing cannot be read.
  bool List(std::vector<DirectoryEntry>* entries) const;
  // The same entries, each handed over as the system's buffer holds it: the
  // name lasts only for the call, so a caller that keeps a path of its own
  // need not copy the name first.
  using EntryVisitor = std::function<void(std::string_view name, EntryType type)>;
  bool Visit(const EntryVisitor& visit) const;

  // The entry itself, a link not followed.
  std::optional<EntryStatus> Stat(const std::string& name) const;

  // Whether a listed entry is a directory as a listing for script counts it.
  // POSIX: the entry's stat, which follows a link to what it names (the
  // listing's own type answers without a stat where it is the same: a real
  // directory, a file, a special file). Windows: the search's directory
  // attribute, which a directory link carries too.
  bool ListedAsDirectory(const DirectoryEntry& entry) const;

  bool MakeSubdirectory(const std::string& name) const;
  // Makes the subdirectory `name` and opens it, checked to be the directory
  // just made: a real directory (no link put in its place), on POSIX owned by
  // this process's user. A name that is taken fails it, and so does a
  // directory that someone else put there meanwhile (EEXIST,
  // ERROR_ALREADY_EXISTS).
  Directory MakeChild(const std::string& name) const;
  // Deletes a file, a special file or a link; a Windows DirectoryLink goes
  // with RemoveSubdirectory.
  bool Unlink(const std::string& name) const;
  // Removes an empty directory, or on Windows a DirectoryLink (never what it
  // points to).
  bool RemoveSubdirectory(const std::string& name) const;

  // Renames the entry to `toName` in `to`, as the system's rename does it:
  // POSIX replaces an existing file (or empty directory) of that name and
  // fails between file systems; Windows (MoveFileW) fails when the name
  // exists and moves only files between volumes.
  bool Rename(const std::string& name, const Directory& to, const std::string& toName) const;

  // The text a link holds, unchanged; none when `name` is no link.
  std::optional<std::string> ReadSymbolicLink(const std::string& name) const;
  // Windows needs to know whether the link will point to a directory.
  bool MakeSymbolicLink(const std::string& name, const std::string& target, bool toDirectory) const;

  // For the platform's own file code: the descriptor or HANDLE, and on
  // Windows the path by which the system's calls name an entry.
  std::intptr_t nativeHandle() const { return m_handle; }
  std::string entryPath(const std::string& name) const;

 private:
  Directory(std::intptr_t handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}
  void Close();

  // Both systems' "no handle": -1 as a descriptor and INVALID_HANDLE_VALUE.
  static constexpr std::intptr_t kClosed = -1;

  std::intptr_t m_handle = kClosed;
  std::string m_path;  // Windows only: the search and the path calls need it
};
