// What a Gecko-family browser finds after the per-user package is installed:
// each plug-in's key under HKCU\Software\MozillaPlugins with its values, and
// the DLL that the key's Path names, loaded by the stand-in browser and
// answering the same name and description as the key. msi_test.sh runs the
// Installed tests after `msiexec /i` and the Removed tests after `msiexec /x`.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

#include "corvane_release.h"
#include "testhost/host.h"
#include "testhost/instance.h"
#include "testhost/plugin_library.h"
#include "tests/support/test_support.h"

namespace {

// The bitness of this test program itself. It selects the key and folder to look for, so a 32-bit
// build checks the x86 package and a 64-bit build the x64 one.
const bool k64Bit = sizeof(void*) == 8;
const wchar_t* const kArch = k64Bit ? L"x64" : L"x86";

struct Plugin {
  const char* dll;
  const wchar_t* name;
  const wchar_t* description;
  const wchar_t* mime;
};

// The expected values, written out here so that the registry is compared with something other than
// itself.
const Plugin kPlugins[] = {
    {"npostrel.dll", L"Corvane", L"Corvane Plugin", L"application/x-corvane-plugin"},
    {"npwendel.dll", L"Corvane SI", L"Corvane Scripting Interface Plugin",
     L"application/x-corvane-si-plugin"},
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter; otherwise
// it would print the struct's raw bytes.
void PrintTo(const Plugin& plugin, std::ostream* os) { *os << plugin.dll; }

std::wstring Wide(const char* text) { return testsupport::Utf16(text); }

// Converts in two calls: the first, without a buffer, returns the number of bytes needed and the
// second fills them in. The size is passed explicitly, so no terminator is counted. Empty input
// returns early because the API rejects a length of zero.
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &text[0], length, nullptr, nullptr);
  return text;
}

// For the first plug-in in a 64-bit build this gives Software\MozillaPlugins\@ostrel.com/Corvane
// x64,version= followed by the release version.
std::wstring PluginKey(const Plugin& plugin) {
  return std::wstring(L"Software\\MozillaPlugins\\@ostrel.com/") + plugin.name + L" " + kArch +
         L",version=" + Wide(CORVANE_VERSION);
}

// The string value, or nothing when the key or the value is missing.
bool ReadString(const std::wstring& key, const wchar_t* name, std::wstring* value) {
  wchar_t buffer[1024];
  // In bytes, not characters, as the registry call expects. A value that does not fit, or one of
  // another type than REG_SZ, counts as missing and leaves *value alone.
  DWORD size = sizeof buffer;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS)
    return false;
  *value = buffer;
  return true;
}

// With the default view of 0 the key is looked up in the view that matches this process.
bool KeyExists(HKEY root, const std::wstring& key, REGSAM view = 0) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

std::wstring LocalAppData() {
  wchar_t path[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    return std::wstring();
  return path;
}

std::wstring InstallFolder() { return LocalAppData() + L"\\Ostrel\\Corvane Plugins\\" + kArch; }

class Installed : public testing::TestWithParam<Plugin> {};

TEST_P(Installed, KeyHoldsTheValuesBrowsersAndInstallersRead) {
  const Plugin& plugin = GetParam();
  const std::wstring key = PluginKey(plugin);
  ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, key)) << Utf8(key);
  struct Case {
    const wchar_t* name;
    std::wstring expected;
  } cases[] = {{L"Path", InstallFolder() + L"\\" + Wide(plugin.dll)},
               {L"Description", plugin.description},
               {L"ProductName", plugin.name},
               {L"Vendor", L"Ostrel"},
               {L"Version", Wide(CORVANE_VERSION)}};
  // EXPECT rather than ASSERT, so one wrong value does not hide the others. Both sides are turned
  // into UTF-8 to be readable in a failure message.
  for (const Case& c : cases) {
    std::wstring value;
    EXPECT_TRUE(ReadString(key, c.name, &value)) << Utf8(c.name);
    EXPECT_EQ(Utf8(value), Utf8(c.expected)) << Utf8(c.name);
  }
  std::wstring mimeDescription;
  EXPECT_TRUE(ReadString(key + L"\\MimeTypes\\" + plugin.mime, L"Description", &mimeDescription));
  EXPECT_EQ(Utf8(mimeDescription), Utf8(plugin.description));
}

TEST_P(Installed, RegisteredPathLoadsInTheStandInBrowserUnderItsOwnName) {
  const Plugin& plugin = GetParam();
  std::wstring path, name, description;
  // The path, name and description come from the registry and not from kPlugins, so the test
  // follows what a browser would find there.
  ASSERT_TRUE(ReadString(PluginKey(plugin), L"Path", &path));
  ASSERT_TRUE(ReadString(PluginKey(plugin), L"ProductName", &name));
  ASSERT_TRUE(ReadString(PluginKey(plugin), L"Description", &description));

  // Clears what an earlier test left in the shared host, so that the count of live objects at the
  // end belongs to this plug-in alone.
  testhost::Host::get().reset();
  {
    // The inner block ends the instance first and the library after it, in reverse order of
    // construction, before the objects are counted.
    testhost::PluginLibrary library(Utf8(path));
    ASSERT_TRUE(library.loaded()) << Utf8(path);
    ASSERT_EQ(library.initialize(), NPERR_NO_ERROR);
    testhost::Instance instance(library, Utf8(plugin.mime).c_str());
    ASSERT_EQ(instance.newError(), NPERR_NO_ERROR);
    const char* text = nullptr;
    ASSERT_EQ(library.funcs().getvalue(instance.npp(), NPPVpluginNameString, &text),
              NPERR_NO_ERROR);
    EXPECT_EQ(std::string(text), Utf8(name));
    ASSERT_EQ(library.funcs().getvalue(instance.npp(), NPPVpluginDescriptionString, &text),
              NPERR_NO_ERROR);
    EXPECT_EQ(std::string(text), Utf8(description));
    EXPECT_TRUE(instance.scriptable().isObject());
  }
  // An object still alive here would be one that was not released when the instance and the
  // library went away.
  EXPECT_EQ(testhost::Host::get().liveObjects(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Package, Installed, testing::ValuesIn(kPlugins));

// Loops over the plug-ins itself instead of taking a parameter, since the folder and the package's
// own key are shared by both.
TEST(Removed, NoKeyAndNoFolderOfThePackageIsLeft) {
  for (const Plugin& plugin : kPlugins)
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, PluginKey(plugin))) << plugin.dll;
  EXPECT_FALSE(
      KeyExists(HKEY_CURRENT_USER, std::wstring(L"Software\\Ostrel\\Corvane Plugins\\") + kArch));
  // The call returns this for a path that does not exist, so even an empty folder left behind
  // fails the test.
  EXPECT_EQ(GetFileAttributesW(InstallFolder().c_str()), INVALID_FILE_ATTRIBUTES)
      << Utf8(InstallFolder());
}

}  // namespace
