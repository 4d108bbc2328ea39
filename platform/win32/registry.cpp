/*
 * Reads text values from the machine's and the user's registry hives as UTF-8. Both readers query
 * the value in UTF-16 and close the key before they look at the outcome, so no path leaks the
 * handle.
 */
#include "platform/registry.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/system_error.h"
#include "platform/win32/wide.h"

namespace {

// Counted in UTF-16 units: a value of more than 2048 bytes fails with ERROR_MORE_DATA.
constexpr DWORD kValueUnits = 1024;

// The registry answers with the code itself rather than through the thread.
std::error_code RegistryError(LONG status) { return ErrorOf(static_cast<DWORD>(status)); }

}  // namespace

Result<std::string> ReadMachineText(const char* key, const char* value) {
  HKEY handle = nullptr;
  LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle);
  if (status != ERROR_SUCCESS) return RegistryError(status);
  wchar_t buffer[kValueUnits] = {};
  DWORD size = sizeof buffer;
  status = RegQueryValueExW(handle, Utf8ToWide(value).c_str(), nullptr, nullptr,
                            reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return RegistryError(status);
  // Stored text may lack its terminating NUL, so the search for one stops at the buffer's end.
  return WideToUtf8(std::wstring(buffer, wcsnlen(buffer, kValueUnits)));
}

UserTextRead ReadUserText(const char* key, const char* value, size_t bytes) {
  HKEY handle = nullptr;
  LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle);
  // The flag tells whether the key opened: a failed query below still gives true.
  if (status != ERROR_SUCCESS) return {RegistryError(status), false};
  // Rounds down to whole units: 7 bytes give 3.
  std::wstring buffer(bytes / sizeof(wchar_t), L'\0');
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  status = RegQueryValueExW(handle, Utf8ToWide(value).c_str(), nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&buffer[0]), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return {RegistryError(status), true};
  return {WideToUtf8(buffer.substr(0, wcsnlen(buffer.data(), buffer.size()))), true};
}
