#include "platform/win32/relative_create.h"

#include <winternl.h>

#include "platform/win32/system_error.h"
#include "platform/win32/wide.h"

namespace {
// The flags that CreateFileW would add for the same open.
constexpr ULONG kSynchronous = FILE_SYNCHRONOUS_IO_NONALERT;
}  // namespace

Result<HANDLE> CreateRelative(HANDLE directory, const std::string& name, bool directoryFile) {
  std::wstring wide = Utf8ToWide(name);
  const size_t bytes = wide.size() * sizeof(wchar_t);
  if (wide.empty() || bytes > 0xFFFE) return ErrorOf(ERROR_INVALID_NAME);
  UNICODE_STRING text;
  text.Buffer = &wide[0];
  text.Length = static_cast<USHORT>(bytes);
  text.MaximumLength = static_cast<USHORT>(bytes);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, directory, nullptr);
  // A directory is held as Directory::Open holds one: without delete
  // sharing, so that nobody renames or replaces it while the walk is in it.
  const ACCESS_MASK access =
      SYNCHRONIZE | (directoryFile ? FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_TRAVERSE
                                   : FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES);
  const ULONG options = kSynchronous | FILE_OPEN_REPARSE_POINT |
                        (directoryFile ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
  IO_STATUS_BLOCK status;
  HANDLE handle = INVALID_HANDLE_VALUE;
  const NTSTATUS result =
      NtCreateFile(&handle, access, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
                   FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE, options, nullptr, 0);
  if (result < 0) return ErrorOf(RtlNtStatusToDosError(result));
  return handle;
}
