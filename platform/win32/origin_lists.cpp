#include "platform/origin_lists.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace {

constexpr wchar_t kKey[] = L"SOFTWARE\\Ostrel\\Corvane";
constexpr wchar_t kValue[] = L"AllowedOrigins";

struct RegistryPlace {
  HKEY root;
  REGSAM view;  // 0: the plug-in's own view
  const char* rootName;
  const char* viewName;  // after the value's name in the log
};

OriginListRead Unreadable(OriginListRead list, const std::string& why) {
  list.state = OriginListRead::State::unreadable;
  list.why = why;
  return list;
}

std::string Code(LONG status) { return "system error " + std::to_string(status); }

// The items of a REG_MULTI_SZ block; it ends at an empty item.
std::vector<std::string> Items(const std::wstring& block) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < block.size() && block[start] != L'\0') {
    size_t end = block.find(L'\0', start);
    if (end == std::wstring::npos) end = block.size();
    items.push_back(WideToUtf8(block.substr(start, end - start)));
    start = end + 1;
  }
  return items;
}

OriginListRead ReadValue(HKEY key, OriginListRead list) {
  DWORD type = 0;
  DWORD bytes = 0;
  LONG status = RegQueryValueExW(key, kValue, nullptr, &type, nullptr, &bytes);
  if (status == ERROR_FILE_NOT_FOUND) return list;
  if (status != ERROR_SUCCESS) return Unreadable(list, Code(status));
  if (type != REG_MULTI_SZ) return Unreadable(list, "not a multi-string value (REG_MULTI_SZ)");
  std::wstring block(bytes / sizeof(wchar_t) + 1, L'\0');
  status =
      RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(&block[0]), &bytes);
  if (status != ERROR_SUCCESS) return Unreadable(list, Code(status));
  block.resize(bytes / sizeof(wchar_t));
  list.state = OriginListRead::State::read;
  list.entries = Items(block);
  return list;
}

OriginListRead ReadPlace(const RegistryPlace& place) {
  OriginListRead list;
  list.where =
      std::string(place.rootName) + "\\SOFTWARE\\Ostrel\\Corvane\\AllowedOrigins" + place.viewName;
  HKEY key = nullptr;
  const LONG status = RegOpenKeyExW(place.root, kKey, 0, KEY_QUERY_VALUE | place.view, &key);
  if (status == ERROR_FILE_NOT_FOUND) return list;
  if (status != ERROR_SUCCESS) return Unreadable(list, Code(status));
  list = ReadValue(key, list);
  RegCloseKey(key);
  return list;
}

// One list from the two views. Only an administrator writes either; a list
// that cannot be read allows nothing, whichever view holds it.
OriginListRead Joined(const OriginListRead& a, const OriginListRead& b) {
  if (a.state == OriginListRead::State::unreadable) return a;
  if (b.state == OriginListRead::State::unreadable) return b;
  if (a.state == OriginListRead::State::absent) return b;
  OriginListRead joined = a;
  joined.entries.insert(joined.entries.end(), b.entries.begin(), b.entries.end());
  if (b.state == OriginListRead::State::read) joined.where += " and " + b.where;
  return joined;
}

}  // namespace

OriginListRead ReadMachineOriginList() {
  // On 32-bit Windows both flags are ignored and the two reads are alike.
  return Joined(
      ReadPlace({HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "HKEY_LOCAL_MACHINE", " (64-bit view)"}),
      ReadPlace({HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "HKEY_LOCAL_MACHINE", " (32-bit view)"}));
}

OriginListRead ReadUserOriginList() {
  return ReadPlace({HKEY_CURRENT_USER, 0, "HKEY_CURRENT_USER", ""});
}
