/*
 * Converts between UTF-8 and UTF-16 in two passes: one call measures, a second fills a string of
 * exactly that size.
 */
#include "platform/win32/wide.h"

#include <windows.h>

namespace {

// An explicit length keeps embedded NULs and adds no terminator to the count; invalid bytes give
// 0.
int WideLength(const std::string& utf8) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                             static_cast<int>(utf8.size()), nullptr, 0);
}

}  // namespace

// The system call fails on a zero length, so empty text must be accepted before it is measured.
bool IsUtf8(const std::string& bytes) { return bytes.empty() || WideLength(bytes) > 0; }

std::wstring Utf8ToWide(const std::string& utf8) {
  const int n = utf8.empty() ? 0 : WideLength(utf8);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      &wide[0], n);
  return wide;
}

std::string WideToUtf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], n, nullptr,
                      nullptr);
  return utf8;
}
