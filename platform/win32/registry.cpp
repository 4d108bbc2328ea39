#include "platform/registry.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/wide.h"

namespace {

constexpr DWORD kValueUnits = 1024;

unsigned long Failed(LONG status) {
  SetLastError(static_cast<DWORD>(status));
  return GetLastError();
}

}  // namespace

bool ReadMachineText(const char* key, const char* value, std::string* text, unsigned long* error) {
  HKEY handle = nullptr;
  LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle);
  if (status != ERROR_SUCCESS) {
    *error = Failed(status);
    return false;
  }
  wchar_t buffer[kValueUnits] = {};
  DWORD size = sizeof buffer;
  status = RegQueryValueExW(handle, Utf8ToWide(value).c_str(), nullptr, nullptr,
                            reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) {
    *error = Failed(status);
    return false;
  }
  *text = WideToUtf8(std::wstring(buffer, wcsnlen(buffer, kValueUnits)));
  return true;
}

UserTextRead ReadUserText(const char* key, const char* value, size_t bytes, std::string* text) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return UserTextRead::keyUnopened;
  }
  std::wstring buffer(bytes / sizeof(wchar_t), L'\0');
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  const LONG status = RegQueryValueExW(handle, Utf8ToWide(value).c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&buffer[0]), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return UserTextRead::valueUnread;
  *text = WideToUtf8(buffer.substr(0, wcsnlen(buffer.data(), buffer.size())));
  return UserTextRead::read;
}
