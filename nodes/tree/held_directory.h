// The directories that a walk holds on its way down. A tree may be deeper
// than the handles a process may keep open, so the walk lets go of the ones
// far above it and takes each back on its way up through ".." of the one
// below, checked to be the directory that it let go.
#pragma once

#include <cstddef>
#include <optional>
#include <system_error>

#include "platform/directory.h"

// Handles kept open along one walk's way down, per side that it walks.
constexpr std::size_t kOpenLevels = 64;

struct HeldDirectory {
  Directory directory;
  std::optional<FileIdentity> identity;  // taken when the handle was let go
};

// An error when the directory cannot tell who it is; it is then kept open.
[[nodiscard]] std::error_code LetGo(HeldDirectory& held);

// The handle again, through ".." of `below` (a directory inside it); an
// error when that cannot be opened or is not the directory let go (the tree
// was moved meanwhile: see Directory::OpenParent), and the walk must stop
// rather than follow it.
[[nodiscard]] std::error_code Regain(HeldDirectory& held, const Directory& below);
