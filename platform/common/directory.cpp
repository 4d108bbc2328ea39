// What a directory handle does the same on both systems: it owns its handle
// and passes it on when moved.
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
