/*
 * Gives tests an environment and a scratch folder that are put back or removed at scope end, plus
 * file access by UTF-8 path. Every file function converts its path through U8, so the same string
 * works on each platform. TempDir hands out names built by In, which the read and write functions
 * take as they are. On Windows, WindowsPath feeds Utf16 to make names for the wide calls.
 */
#include "tests/support/test_support.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testsupport {

namespace {
fs::path U8(const std::string& s) { return fs::u8path(s); }
std::string Text(const fs::path& p) { return p.u8string(); }
}  // namespace

void SetEnv(const char* name, const char* value) {
#if defined(_WIN32)
  // An empty value removes the variable in this C runtime.
  _putenv_s(name, value ? value : "");
#else
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  const char* old = std::getenv(name);
  m_had = old != nullptr;
  // Copied before SetEnv runs, because changing the environment may invalidate the pointer getenv
  // gave.
  if (m_had) m_old = old;
  SetEnv(name, value);
}

ScopedEnv::~ScopedEnv() { SetEnv(m_name.c_str(), m_had ? m_old.c_str() : nullptr); }

TempDir::TempDir() {
  static std::atomic<int> counter{0};
#if defined(_WIN32)
  const int pid = _getpid();
#else
  const int pid = getpid();
#endif
  // The process id keeps test programs running at once apart, and the counter keeps folders within
  // one program apart.
  const fs::path p = fs::temp_directory_path() /
                     ("corvane-test-" + std::to_string(pid) + "-" + std::to_string(counter++));
  // A process id can come round again, so a folder left by an earlier run may already have this
  // name.
  fs::remove_all(p);
  fs::create_directories(p);
  m_path = Text(p);
}

TempDir::~TempDir() {
  // The error_code overloads keep file system errors from throwing out of the destructor.
  std::error_code ec;
  // Tests leave read-only files and folders behind; open them up first.
  for (auto it = fs::recursive_directory_iterator(U8(m_path), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(U8(m_path), ec);
}

std::string TempDir::file(const std::string& name) const { return In(m_path, name); }

char Separator() {
#if defined(_WIN32)
  return '\\';
#else
  return '/';
#endif
}

std::string In(const std::string& folder, const std::string& name) {
  return folder + Separator() + name;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(U8(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file inserts nothing and sets the fail bit of s, not of the input, so the result is
  // still true with empty bytes.
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, &bytes);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(U8(path), std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still exists here.
  return fs::exists(fs::symlink_status(U8(path), ec));
}

std::string WindowsPath(const std::string& linuxPath) {
  // '/' is a single byte in UTF-8 and never part of a longer character, so a
  // byte-wise swap keeps every other character whole.
  std::string path = !linuxPath.empty() && linuxPath[0] == '/' ? "Z:" + linuxPath : linuxPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

#if defined(_WIN32)
std::wstring Utf16(const std::string& utf8) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered first.
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  // The first call only measures. With an explicit size no terminating NUL is counted, so the
  // length fits the string exactly.
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) throw std::runtime_error("not UTF-8: " + utf8);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, &wide[0], length);
  return wide;
}

std::wstring WideWindowsPath(const std::string& linuxPath) { return Utf16(WindowsPath(linuxPath)); }
#endif

}  // namespace testsupport
