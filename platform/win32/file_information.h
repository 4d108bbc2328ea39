// What the system keeps about an open file or directory, read by its handle.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/directory.h"

std::optional<BY_HANDLE_FILE_INFORMATION> Information(HANDLE handle);

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information);
