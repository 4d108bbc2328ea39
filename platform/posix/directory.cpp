#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_open.h"

namespace {
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// A name with a NUL would act on its prefix; no call may see it.
bool Refused(const std::string& name) {
  if (IsSystemPath(name)) return false;
  errno = ENOENT;
  return true;
}

EntryType FromMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::File;
  if (S_ISDIR(mode)) return EntryType::Directory;
  if (S_ISLNK(mode)) return EntryType::Link;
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
    case DT_UNKNOWN:
      return EntryType::Unknown;
    default:
      return EntryType::Special;
  }
}

FileIdentity IdentityOf(const struct stat& status) {
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}
}  // namespace

bool ListingIsASearch() { return false; }

bool NameIsTaken(unsigned long error) { return error == EEXIST; }

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

Directory Directory::Open(const std::string& path, FinalLink finalLink) {
  if (Refused(path)) return Directory();
  const int flags = kDirectoryFlags | (finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0);
  return Directory(open(path.c_str(), flags), std::string());
}

Directory Directory::WorkingDirectory() { return Directory(AT_FDCWD, std::string()); }

void Directory::Close() {
  if (Descriptor(m_handle) >= 0) close(Descriptor(m_handle));
  m_handle = kClosed;
}

// Entries are named relative to the descriptor; the name is all a call needs.
std::string Directory::entryPath(const std::string& name) const { return name; }

bool Directory::isOpen() const { return Descriptor(m_handle) >= 0 || m_handle == AT_FDCWD; }

Directory Directory::OpenChild(const std::string& name) const {
  if (Refused(name)) return Directory();
  return Directory(openat(Descriptor(m_handle), name.c_str(), kDirectoryFlags | O_NOFOLLOW),
                   std::string());
}

// ".." is never a link, so no flag is needed to keep it from being followed.
Directory Directory::OpenParent() const {
  return Directory(openat(Descriptor(m_handle), "..", kDirectoryFlags), std::string());
}

std::optional<FileIdentity> Directory::identity() const {
  struct stat status = {};
  if (fstatat(Descriptor(m_handle), ".", &status, 0) != 0) return std::nullopt;
  return IdentityOf(status);
}

#if defined(__linux__)
// Straight from the descriptor, from its start: no stream to make, check and
// free for each directory of a tree.
bool Directory::Visit(const EntryVisitor& visit) const {
  const int fd = Descriptor(m_handle);
  if (lseek(fd, 0, SEEK_SET) != 0) return false;
  alignas(dirent64) char buffer[32768];
  for (;;) {
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, FromDirentType(entry->d_type));
    }
  }
}
#else
bool Directory::Visit(const EntryVisitor& visit) const {
  // The stream takes its descriptor over; a duplicate keeps ours open. The
  // two share one offset, so the listing starts from the beginning anew.
  const int duplicate = fcntl(Descriptor(m_handle), F_DUPFD_CLOEXEC, 0);
  if (duplicate < 0) return false;
  DIR* stream = fdopendir(duplicate);
  if (stream == nullptr) {
    close(duplicate);
    return false;
  }
  rewinddir(stream);
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, FromDirentType(entry->d_type));
  }
  const bool complete = errno == 0;
  closedir(stream);
  return complete;
}
#endif

bool Directory::List(std::vector<DirectoryEntry>* entries) const {
  entries->clear();
  return Visit([entries](std::string_view name, EntryType type) {
    entries->push_back(DirectoryEntry{std::string(name), type});
  });
}

std::optional<EntryStatus> Directory::Stat(const std::string& name) const {
  if (Refused(name)) return std::nullopt;
  struct stat status = {};
  if (fstatat(Descriptor(m_handle), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return std::nullopt;
  return EntryStatus{FromMode(status.st_mode), IdentityOf(status),
                     static_cast<std::uint64_t>(status.st_size)};
}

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
  if (Refused(entry.name)) return false;
  struct stat status = {};
  return fstatat(Descriptor(m_handle), entry.name.c_str(), &status, 0) == 0 &&
         S_ISDIR(status.st_mode);
}

bool Directory::MakeSubdirectory(const std::string& name) const {
  return !Refused(name) && mkdirat(Descriptor(m_handle), name.c_str(), 0777) == 0;
}

Directory Directory::MakeChild(const std::string& name) const {
  if (!MakeSubdirectory(name)) return Directory();
  Directory made = OpenChild(name);
  struct stat status = {};
  if (made.isOpen() &&
      (fstat(Descriptor(made.m_handle), &status) != 0 || status.st_uid != geteuid())) {
    errno = EEXIST;
    return Directory();
  }
  return made;
}

bool Directory::Unlink(const std::string& name) const {
  return !Refused(name) && unlinkat(Descriptor(m_handle), name.c_str(), 0) == 0;
}

bool Directory::RemoveSubdirectory(const std::string& name) const {
  return !Refused(name) && unlinkat(Descriptor(m_handle), name.c_str(), AT_REMOVEDIR) == 0;
}

bool Directory::Rename(const std::string& name, const Directory& to,
                       const std::string& toName) const {
  return !Refused(name) && !Refused(toName) &&
         renameat(Descriptor(m_handle), name.c_str(), Descriptor(to.m_handle), toName.c_str()) == 0;
}

std::optional<std::string> Directory::ReadSymbolicLink(const std::string& name) const {
  if (Refused(name)) return std::nullopt;
  // A link's text may be longer than any path the system resolves; grow
  // until it fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length =
        readlinkat(Descriptor(m_handle), name.c_str(), buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

bool Directory::MakeSymbolicLink(const std::string& name, const std::string& target, bool) const {
  return !Refused(name) && !Refused(target) &&
         symlinkat(target.c_str(), Descriptor(m_handle), name.c_str()) == 0;
}
