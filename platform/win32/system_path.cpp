#include "platform/win32/system_path.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwchar>

#include "platform/win32/wide.h"

namespace {

// CreateDirectoryW keeps room for an 8.3 name below MAX_PATH; the other
// calls refuse from MAX_PATH on, the terminating NUL counted.
constexpr size_t kLongestUnprefixed = MAX_PATH - 12 - 1;

std::wstring FullPathName(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::wstring();
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return std::wstring();
  full.resize(length);
  return full;
}

bool StartsWith(const std::wstring& text, const wchar_t* head) {
  return text.compare(0, wcslen(head), head) == 0;
}

// A path short enough goes as it was given: the system cleans it up itself,
// and a search's mask ("*.") keeps the meaning it has there.
std::wstring Prefixed(const std::wstring& given, const std::wstring& full) {
  if (full.size() <= kLongestUnprefixed) return given;
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return full;
}

// The last component as the system reads a device name in it: after the
// last separator (or a drive's colon), without trailing dots and spaces, up
// to its first dot or colon, again without trailing spaces.
std::string DeviceBase(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  if (separator == std::string::npos && name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  name.erase(name.find_last_not_of(". ") + 1);
  name.erase(std::min(name.find_first_of(".:"), name.size()));
  name.erase(name.find_last_not_of(' ') + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool IsPortName(const std::string& base) {
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
  const std::string number = base.substr(3);
  // The digits, and the superscripts one to three that the system counts too.
  return (number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0]))) ||
         number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::wstring SystemPath(const std::string& utf8) {
  const std::wstring wide = Utf8ToWide(utf8);
  if (wide.empty()) return wide;
  return Prefixed(wide, FullPathName(wide));
}

bool NamesReservedDevice(const std::string& utf8) {
  const std::string base = DeviceBase(utf8);
  return base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || IsPortName(base);
}
