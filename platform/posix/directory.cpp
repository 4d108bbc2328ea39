/*
 * Works on entries by name relative to an open directory's descriptor, so renaming that directory
 * does not send later calls elsewhere. Names from callers are checked for a NUL before the system
 * sees them, and failed calls come back as errno codes. The opening methods wrap a new descriptor
 * that Close gives back, while WorkingDirectory wraps AT_FDCWD, which holds none. List is built on
 * Visit, and MakeChild on MakeSubdirectory and OpenChild.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_open.h"
#include "platform/posix/system_error.h"

namespace {
// O_DIRECTORY makes the open fail on anything but a directory, and O_CLOEXEC keeps the descriptor
// out of programs started by exec.
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// A name with a NUL would act on its prefix; no call may see it.
std::error_code Refusal(const std::string& name) {
  return IsSystemPath(name) ? std::error_code() : ErrorOf(ENOENT);
}

// What a call that answers 0 on success and -1 with errno hands back.
std::error_code Outcome(int result) { return result == 0 ? std::error_code() : FailedCallError(); }

EntryType FromMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::File;
  if (S_ISDIR(mode)) return EntryType::Directory;
  if (S_ISLNK(mode)) return EntryType::Link;
  // Devices, FIFOs and sockets end up here.
  return EntryType::Special;
}

EntryType FromDirentType(unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryType::File;
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::Link;
    // Some file systems leave the type out of their listings. Keeping that apart from Special lets
    // ListedAsDirectory ask with a stat.
    case DT_UNKNOWN:
      return EntryType::Unknown;
    default:
      return EntryType::Special;
  }
}

// An inode number is unique only within its file system, so the device belongs to the identity.
FileIdentity IdentityOf(const struct stat& status) {
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

// The tests run left to right and stop at the terminator: for "." name[2] is not read, and "..a"
// fails on its third character.
bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}
}  // namespace

bool NameIsTaken(std::error_code error) { return error == ErrorOf(EEXIST); }

// O_NOFOLLOW concerns the last part of the path only; links in earlier parts are followed under
// either choice.
Result<Directory> Directory::Open(const std::string& path, FinalLink finalLink) {
  if (const std::error_code refused = Refusal(path)) return refused;
  const int flags = kDirectoryFlags | (finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) return FailedCallError();
  return Directory(fd, std::string());
}

Directory Directory::WorkingDirectory() { return Directory(AT_FDCWD, std::string()); }

void Directory::Close() {
  // AT_FDCWD is negative, so it is not handed to close.
  if (Descriptor(m_handle) >= 0) close(Descriptor(m_handle));
  m_handle = kClosed;
}

// Entries are named relative to the descriptor; the name is all a call needs.
std::string Directory::entryPath(const std::string& name) const { return name; }

// AT_FDCWD would fail the test for a descriptor, yet calls relative to it work, so it counts as
// open.
bool Directory::isOpen() const { return Descriptor(m_handle) >= 0 || m_handle == AT_FDCWD; }

// A link as the final part fails the open instead of leading a walk out of its tree.
Result<Directory> Directory::OpenChild(const std::string& name) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  const int fd = openat(Descriptor(m_handle), name.c_str(), kDirectoryFlags | O_NOFOLLOW);
  if (fd < 0) return FailedCallError();
  return Directory(fd, std::string());
}

// ".." is never a link, so no flag is needed to keep it from being followed.
Result<Directory> Directory::OpenParent() const {
  const int fd = openat(Descriptor(m_handle), "..", kDirectoryFlags);
  if (fd < 0) return FailedCallError();
  return Directory(fd, std::string());
}

std::error_code Directory::NotTheExpectedDirectory() { return ErrorOf(ENOENT); }

Result<FileIdentity> Directory::identity() const {
  struct stat status = {};
  // Asking for "." instead of using fstat also serves AT_FDCWD, which is no real descriptor.
  if (fstatat(Descriptor(m_handle), ".", &status, 0) != 0) return FailedCallError();
  return IdentityOf(status);
}

// The macOS stand-in build lists as a Mac does, so that a build runs that way.
#if defined(__linux__) && !defined(CORVANE_MACOS_ENTRY)
// Straight from the descriptor, from its start: no stream to make, check and
// free for each directory of a tree.
std::error_code Directory::Visit(const EntryVisitor& visit) const {
  const int fd = Descriptor(m_handle);
  // The offset stays where an earlier listing left it; without the rewind a second Visit would
  // find nothing.
  if (lseek(fd, 0, SEEK_SET) != 0) return FailedCallError();
  alignas(dirent64) char buffer[32768];
  for (;;) {
    // The kernel fills the buffer with whole records and answers 0 once the listing is over.
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FailedCallError();
    if (got == 0) return std::error_code();
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      // Records vary in length with their names, so the step comes from the record itself: two of
      // 24 and 32 bytes start at 0 and 24, and the loop ends at 56.
      at += entry->d_reclen;
      if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, FromDirentType(entry->d_type));
    }
  }
}
#else
std::error_code Directory::Visit(const EntryVisitor& visit) const {
  // The stream takes its descriptor over; a duplicate keeps ours open. The
  // two share one offset, so the listing starts from the beginning anew.
  const int duplicate = fcntl(Descriptor(m_handle), F_DUPFD_CLOEXEC, 0);
  if (duplicate < 0) return FailedCallError();
  DIR* stream = fdopendir(duplicate);
  if (stream == nullptr) {
    // Taken before close, which may overwrite errno. As fdopendir failed, the duplicate is still
    // ours to close.
    const std::error_code error = FailedCallError();
    close(duplicate);
    return error;
  }
  rewinddir(stream);
  std::error_code error;
  for (;;) {
    // readdir ends with errno untouched, or set when the listing broke off;
    // the visitor may have set it meanwhile.
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) {
      if (errno != 0) error = FailedCallError();
      break;
    }
    if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, FromDirentType(entry->d_type));
  }
  closedir(stream);
  return error;
}
#endif

// Names are copied, since the listing's buffer is reused. When the listing breaks off, the entries
// found before the error stay in the vector.
std::error_code Directory::List(std::vector<DirectoryEntry>* entries) const {
  entries->clear();
  return Visit([entries](std::string_view name, EntryType type) {
    entries->push_back(DirectoryEntry{std::string(name), type});
  });
}

// A link is described itself, not what it points to, so its size is the length of its text.
Result<EntryStatus> Directory::Stat(const std::string& name) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  struct stat status = {};
  if (fstatat(Descriptor(m_handle), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return FailedCallError();
  return EntryStatus{FromMode(status.st_mode), IdentityOf(status),
                     static_cast<std::uint64_t>(status.st_size)};
}

// Most types answer without a system call. A link counts as a directory when it leads to one, and
// an unknown type is looked up the same way.
bool Directory::ListedAsDirectory(const DirectoryEntry& entry) const {
  switch (entry.type) {
    case EntryType::Directory:
      return true;
    case EntryType::File:
    case EntryType::Special:
    case EntryType::DirectoryLink:
      return false;
    case EntryType::Link:
    case EntryType::Unknown:
      break;
  }
  if (!IsSystemPath(entry.name)) return false;
  struct stat status = {};
  // With no flags the stat follows links; a dangling one fails here and answers false.
  return fstatat(Descriptor(m_handle), entry.name.c_str(), &status, 0) == 0 &&
         S_ISDIR(status.st_mode);
}

std::error_code Directory::MakeSubdirectory(const std::string& name) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  // The umask takes its bits from 0777. A name already there fails with EEXIST.
  return Outcome(mkdirat(Descriptor(m_handle), name.c_str(), 0777));
}

// Makes the directory and opens it in two steps, between which the name could come to mean another
// directory. Hence the check on the opened descriptor: one owned by a different user is answered
// like a taken name, which NameIsTaken recognises.
Result<Directory> Directory::MakeChild(const std::string& name) const {
  if (const std::error_code error = MakeSubdirectory(name)) return error;
  Result<Directory> made = OpenChild(name);
  if (!made) return made;
  struct stat status = {};
  if (fstat(Descriptor(made->m_handle), &status) != 0 || status.st_uid != geteuid())
    return ErrorOf(EEXIST);
  return made;
}

// Removes a link itself, not its target. Directories need RemoveSubdirectory, whose AT_REMOVEDIR
// takes only empty ones.
std::error_code Directory::Unlink(const std::string& name) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  return Outcome(unlinkat(Descriptor(m_handle), name.c_str(), 0));
}

std::error_code Directory::RemoveSubdirectory(const std::string& name) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  return Outcome(unlinkat(Descriptor(m_handle), name.c_str(), AT_REMOVEDIR));
}

// An existing file at the new name is replaced in one step; a move to another file system fails
// with EXDEV.
std::error_code Directory::Rename(const std::string& name, const Directory& to,
                                  const std::string& toName) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  if (const std::error_code refused = Refusal(toName)) return refused;
  return Outcome(
      renameat(Descriptor(m_handle), name.c_str(), Descriptor(to.m_handle), toName.c_str()));
}

Result<std::string> Directory::ReadSymbolicLink(const std::string& name) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  // A link's text may be longer than any path the system resolves; grow
  // until it fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length =
        readlinkat(Descriptor(m_handle), name.c_str(), buffer.data(), buffer.size());
    if (length < 0) return FailedCallError();
    // readlinkat cuts long text without an error, so a full buffer may mean a cut. A text of
    // exactly 256 bytes fills the first buffer and is read again with 512.
    if (static_cast<size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

// The target is stored as text and need not exist; a relative one is resolved from the link's own
// directory.
std::error_code Directory::MakeSymbolicLink(const std::string& name, const std::string& target,
                                            bool) const {
  if (const std::error_code refused = Refusal(name)) return refused;
  if (const std::error_code refused = Refusal(target)) return refused;
  return Outcome(symlinkat(target.c_str(), Descriptor(m_handle), name.c_str()));
}
