#include "platform/home_directory.h"

#include <cstdlib>

#include "platform/environment.h"
#include "platform/win32/wide.h"

namespace {

// The drive defaults to c: when only the path is set; without the path there
// is no home, whatever the drive says.
template <typename Text, typename Read>
Text JoinedHome(Read read, const Text& path, const Text& drive, const Text& defaultDrive) {
  Text home;
  if (!read(path, &home)) return Text();
  Text driveValue;
  if (!read(drive, &driveValue)) driveValue = defaultDrive;
  return driveValue + home;
}

bool GetWideEnv(const std::wstring& name, std::wstring* value) {
  const wchar_t* v = _wgetenv(name.c_str());
  if (v == nullptr) return false;
  *value = v;
  return true;
}

}  // namespace

std::string HomeDirectory() {
  const auto read = [](const std::string& name, std::string* value) {
    return GetEnv(name.c_str(), value);
  };
  return JoinedHome<std::string>(read, "HOMEPATH", "HOMEDRIVE", "c:");
}

// The C runtime keeps a wide copy of the environment beside the narrow one;
// it holds every character, where the system code page may not.
std::string HomeDirectoryInUtf8() {
  return WideToUtf8(JoinedHome<std::wstring>(GetWideEnv, L"HOMEPATH", L"HOMEDRIVE", L"c:"));
}
