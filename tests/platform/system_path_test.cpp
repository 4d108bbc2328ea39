// The text that the wide system calls get for a node's path: as given while
// short, the system's own clean-up and the \\?\ forms once long; and the
// device names that no node reaches.
#include "platform/win32/system_path.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The tests run from C:\windows, so that relative paths have a known base.
class SystemPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryW(MAX_PATH, m_previous);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
  }
  void TearDown() override { SetCurrentDirectoryW(m_previous); }

 private:
  wchar_t m_previous[MAX_PATH] = {};
};

// Components that together make a path of about 600 characters.
std::string Long(char separator) {
  std::string path;
  for (int i = 0; i < 10; ++i) path += std::string(59, static_cast<char>('a' + i)) + separator;
  return path + "leaf";
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Short paths go as given, for the system to clean up; long ones get the
// same clean-up here, before the prefix that turns it off.
TEST_F(SystemPathTest, LongPathsAreCleanedUpAsTheSystemDoesAndPrefixed) {
  const std::string deep = Long('\\');
  const std::wstring wideDeep = Wide(deep);
  const std::string at247 = "C:\\" + std::string(244, 'x');
  const std::string relative240 = std::string(240, 'r');  // 251 once in C:\windows
  struct Case {
    const char* label;
    std::string given;
    std::wstring expected;
  };
  const Case cases[] = {
      {"short drive", "C:\\a\\b", L"C:\\a\\b"},
      {"short, untouched", "C:/a\\.\\b\\..\\\\c. ", L"C:/a\\.\\b\\..\\\\c. "},
      {"short relative", "rel\\x", L"rel\\x"},
      {"short UNC", "//server/share/x", L"//server/share/x"},
      {"short non-ASCII", "C:\\J\xC3\xBCrgen\\\xE6\x96\x87", L"C:\\J\u00fcrgen\\\u6587"},
      {"247 characters", at247, Wide(at247)},
      {"248 characters", at247 + "y", L"\\\\?\\" + Wide(at247) + L"y"},
      {"drive", "C:\\" + deep, L"\\\\?\\C:\\" + wideDeep},
      {"mixed separators", "C:/" + Long('/'), L"\\\\?\\C:\\" + wideDeep},
      {"doubled separators", "C:\\\\" + deep + "\\\\x", L"\\\\?\\C:\\" + wideDeep + L"\\x"},
      {". and ..", "C:\\a\\.\\b\\..\\..\\" + deep + "\\.", L"\\\\?\\C:\\" + wideDeep},
      {".. above the root", "C:\\..\\..\\" + deep, L"\\\\?\\C:\\" + wideDeep},
      {"trailing dot", "C:\\" + deep + ".", L"\\\\?\\C:\\" + wideDeep},
      {"trailing space", "C:\\" + deep + " ", L"\\\\?\\C:\\" + wideDeep},
      {"trailing dots and spaces", "C:\\" + deep + ". .", L"\\\\?\\C:\\" + wideDeep},
      {"relative", "rel\\..\\" + deep, L"\\\\?\\C:\\windows\\" + wideDeep},
      {"long once made absolute", relative240, L"\\\\?\\C:\\windows\\" + Wide(relative240)},
      {"the drive's root", "\\" + deep, L"\\\\?\\C:\\" + wideDeep},
      {"drive-relative", "C:" + deep, L"\\\\?\\C:\\windows\\" + wideDeep},
      {"UNC", "\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + wideDeep},
      {"UNC with slashes and ..", "//server/share/x/../" + Long('/'),
       L"\\\\?\\UNC\\server\\share\\" + wideDeep},
      {"already prefixed", "\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + wideDeep},
      {"device namespace", "\\\\.\\pipe\\" + deep, L"\\\\.\\pipe\\" + wideDeep},
      {"not UTF-8", "C:\\a\xFF", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemPath(c.given), c.expected) << c.label;
}

// Whether the system, given the path without the prefix, opens a device.
bool SystemTakesForDevice(const std::string& path) {
  wchar_t full[MAX_PATH];
  const std::wstring wide(path.begin(), path.end());
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH && std::wstring(full).rfind(L"\\\\.\\", 0) == 0;
}

TEST(ReservedDeviceNames, AreKnownInTheLastComponentOnly) {
  struct Case {
    const char* path;
    bool reserved;
  };
  const Case cases[] = {
      {"C:\\d\\con", true},
      {"C:\\d\\CON", true},
      {"C:\\d\\aux.txt", true},
      {"C:\\d\\nul.tar.gz", true},
      {"C:\\d\\con ", true},
      {"C:\\d\\prn.", true},
      {"C:\\d\\con .txt", true},
      {"C:\\d\\com1:", true},
      {"C:\\d\\lpt9", true},
      {"C:\\d\\Com0", true},
      {"C:\\d\\COM\xC2\xB9", true},
      {"C:\\d\\lpt\xC2\xB3.x", true},
      {"nul", true},
      {"C:con", true},
      {"\\\\server\\share\\aux", true},
      {"C:/d/con", true},
      {"C:\\d\\console", false},
      {"C:\\d\\con\\x", false},
      {"C:\\d\\xcon", false},
      {"C:\\d\\com10", false},
      {"C:\\d\\com", false},
      {"C:\\d\\lpt", false},
      {"C:\\d\\.con", false},
      {"C:\\d\\auxiliary.txt", false},
      {"C:\\d\\con_x.txt", false},
      {"C:\\d\\COM\xC2\xB4", false},
      {"C:\\", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesReservedDevice(c.path), c.reserved) << c.path;
    // Whatever this system itself takes for a device is refused too.
    EXPECT_TRUE(c.reserved || !SystemTakesForDevice(c.path)) << c.path;
  }
}

}  // namespace
