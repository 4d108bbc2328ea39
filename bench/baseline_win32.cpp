/*
 * Reads, writes and lists files with direct Win32 calls on UTF-8 paths, which Wide converts just
 * before each use. ListPaths turns the names it finds back into UTF-8, so ListWithStatus can hand
 * them straight to StatPath. The tree, tool, flush and memory functions are stubs that return at
 * once.
 */
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/baseline_system.h"

namespace bench {

namespace {

// The length -1 makes the count include the terminator, so "ab" gives a string of size 3 whose
// last unit is zero. Use the result through c_str() and append nothing to it; ListPaths adds its
// wildcard before converting. A failed conversion gives an empty name.
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
  return wide;
}

}  // namespace

char* ReadWholeFile(const std::string& path, size_t* size) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER length;
  char* block = nullptr;
  if (GetFileSizeEx(file, &length)) {
    const size_t total = static_cast<size_t>(length.QuadPart);
    block = static_cast<char*>(std::malloc(total + 1));
    size_t done = 0;
    while (block != nullptr && done < total) {
      // ReadFile takes a 32-bit count, so large files go in pieces of at most 1 GiB: 2.5 GiB needs
      // at least three reads.
      const DWORD want = static_cast<DWORD>(total - done > (1u << 30) ? (1u << 30) : total - done);
      DWORD got = 0;
      if (!ReadFile(file, block + done, want, &got, nullptr) || got == 0) break;
      done += got;
    }
    if (block != nullptr) block[done] = '\0';
    *size = done;
  }
  CloseHandle(file);
  return block;
}

bool WriteWholeFile(const std::string& path, const char* data, size_t size, bool append) {
  // Append access without general write access sends each write to the end of the file, wherever
  // that is by then. OPEN_ALWAYS keeps existing contents, while CREATE_ALWAYS discards them.
  HANDLE file = CreateFileW(Wide(path).c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
    DWORD put = 0;
    if (!WriteFile(file, data + done, want, &put, nullptr) || put == 0) break;
    done += put;
  }
  return CloseHandle(file) && done == size;
}

bool StatPath(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

size_t ListWithStatus(const std::string& dir) {
  std::vector<std::string> paths;
  if (!ListPaths(dir, &paths)) return SIZE_MAX;
  for (const std::string& path : paths) StatPath(path);
  return paths.size();
}

bool ListPaths(const std::string& dir, std::vector<std::string>* paths) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring name = found.cFileName;
    // In a do-while loop, continue still evaluates the condition, so the search moves on to the
    // next entry.
    if (name == L"." || name == L"..") continue;
    const int units = static_cast<int>(name.size());
    // Passing the length explicitly leaves the terminator out of the count, so the UTF-8 string is
    // sized exactly.
    const int n = WideCharToMultiByte(CP_UTF8, 0, name.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), units, &utf8[0], n, nullptr, nullptr);
    paths->push_back(dir + '\\' + utf8);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

// Windows keeps a peak working set that nothing resets.
// The standard tools the copy and removal are measured against are POSIX ones.
bool RunTool(const std::vector<std::string>&) { return false; }
ListedTree ListTree(const std::string&) { return ListedTree(); }
bool CopyListedBytes(const std::string&, const std::string&, const ListedTree&) { return false; }
bool LinkListed(const std::string&, const std::string&, const ListedTree&) { return false; }
bool RemoveByWalk(const std::string&) { return false; }
std::string MemoryFolder() { return ""; }
void FlushFileSystems() {}

// The false makes Sample mark the peak as unknown, and the table then shows n/a instead of the 0
// below.
bool ResetPeakMemory() { return false; }
size_t PeakExtraBytes() { return 0; }

}  // namespace bench
