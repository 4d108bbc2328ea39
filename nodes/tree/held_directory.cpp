#include "nodes/tree/held_directory.h"

#include <utility>

bool LetGo(HeldDirectory& held) {
  if (!held.directory.isOpen()) return true;
  held.identity = held.directory.identity();
  if (!held.identity) return false;
  held.directory = Directory();
  return true;
}

bool Regain(HeldDirectory& held, const Directory& below) {
  if (held.directory.isOpen()) return true;
  Directory reopened = below.OpenParent();
  if (!reopened.isOpen() || reopened.identity() != held.identity) return false;
  held.directory = std::move(reopened);
  return true;
}
