// Helpers the test programs share: environment switches, scratch folders and
// whole-file reads and writes. Paths are UTF-8 on every platform.
#pragma once

#include <string>

namespace testsupport {

// Sets (or, with nullptr, removes) an environment variable for the scope and
// puts back what was there before.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  bool m_had;
  std::string m_old;
};

void SetEnv(const char* name, const char* value);  // nullptr removes

// A fresh folder under the system's temporary folder, removed with its
// content at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // path() + separator + name
  std::string file(const std::string& name) const;

 private:
  std::string m_path;
};

char Separator();
// folder + separator + name
std::string In(const std::string& folder, const std::string& name);
bool ReadWholeFile(const std::string& path, std::string* bytes);
std::string ReadWholeFile(const std::string& path);  // "" when missing
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

// The name a Windows program under Wine knows a build path by: Wine shows the
// Linux root as drive Z:. Paths that are not absolute Linux paths keep their
// place; only the separators change. UTF-8 in and out.
std::string WindowsPath(const std::string& linuxPath);
#if defined(_WIN32)
// The same, in UTF-16 for the wide-character Win32 calls.
std::wstring WideWindowsPath(const std::string& linuxPath);
std::wstring Utf16(const std::string& utf8);
#endif

}  // namespace testsupport
