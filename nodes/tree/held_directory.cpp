/*
 * Trades a directory's open handle for its identity, then regains the handle through a child; both
 * calls do nothing when already done.
 */
#include "nodes/tree/held_directory.h"

#include <utility>

std::error_code LetGo(HeldDirectory& held) {
  if (!held.directory.isOpen()) return std::error_code();
  const Result<FileIdentity> identity = held.directory.identity();
  if (!identity) return identity.error();
  held.identity = *identity;
  held.directory = Directory();
  return std::error_code();
}

std::error_code Regain(HeldDirectory& held, const Directory& below) {
  if (held.directory.isOpen()) return std::error_code();
  // Needs the identity that LetGo stored before it closed the handle.
  Result<Directory> reopened = below.OpenParent(*held.identity);
  if (!reopened) return reopened.error();
  held.directory = std::move(*reopened);
  return std::error_code();
}
