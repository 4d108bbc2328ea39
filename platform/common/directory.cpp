// What a directory handle does the same on both systems: it owns its handle
// and passes it on when moved, and it checks a parent had again.
#include "platform/directory.h"

#include <utility>

Directory::~Directory() { Close(); }

Directory::Directory(Directory&& other) noexcept
    : m_handle(other.m_handle), m_path(std::move(other.m_path)) {
  other.m_handle = kClosed;
}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    Close();
    m_handle = other.m_handle;
    m_path = std::move(other.m_path);
    other.m_handle = kClosed;
  }
  return *this;
}

Result<Directory> Directory::OpenParent(const FileIdentity& expected) const {
  Result<Directory> parent = OpenParent();
  if (!parent) return parent;
  const Result<FileIdentity> identity = parent->identity();
  if (!identity) return identity.error();
  if (*identity != expected) return NotTheExpectedDirectory();
  return parent;
}
