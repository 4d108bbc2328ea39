// What only Windows builds on: the user's documents folder from the registry,
// and the home folder from HOMEDRIVE and HOMEPATH when the registry has none.
#include <cstdio>
#include <filesystem>

#include "tests/fileaccess/fileaccess_fixture.h"
#include "tests/fileaccess/shell_folders.h"

namespace fileaccess_test {
namespace {

using testsupport::ScopedEnv;

// Checks where getDefaultDir finds its base folder on Windows: the Personal value of the registry
// first, then HOMEDRIVE and HOMEPATH, and neither when the page has stored a setting. Each test
// arranges the registry through `shellFolders` before it calls the plug-in, then compares the
// node's path and the log, since some fallbacks leave a record and others do not. Two tests go on
// to real folders, one with a name outside ASCII and one with a very long path, to show that the
// node reaches them and does not merely spell them correctly.
class WindowsDefaultDirectory : public FileAccess {
 protected:
  void TearDown() override {
    std::remove(logPath().c_str());
    FileAccess::TearDown();
  }
  std::string logPath() const { return dir.file("diag.log"); }
  std::string TakeRecords() { return testsupport::TakeLogRecords(logPath()); }

  ScopedShellFolders shellFolders;
  ScopedEnv logOn{"CORVANE_LOG", "on"};
  ScopedEnv logFile{"CORVANE_LOGPATH", logPath().c_str()};
};

TEST_F(WindowsDefaultDirectory, TakesTheDocumentsFolderThenTheHomeFolder) {
  enum class Registry { personal, noPersonal, noKey };
  const std::wstring fits = L"C:\\" + std::wstring(2044, L'a');     // 2047 units and the NUL
  // 3 + 2045 = 2048 units, so 2049 with the NUL, where `fits` needs 2048.
  const std::wstring tooLong = L"C:\\" + std::wstring(2045, L'a');  // one unit more
  // Expected when the key is there but its value is missing or too long. A missing key leads to
  // the home folder without a record.
  const std::string unread = " Error: getDefaultDir: Can not get \"My Documents\" folder\n";
  const std::string tail = "\\Corvane\\Datasources";
  struct Case {
    const char* label;
    Registry registry;
    std::wstring personal;
    const char* homeDrive;  // nullptr: unset
    const char* homePath;
    std::string path;
    std::string records;
  };
  // An empty Personal value counts as found: the path is the tail alone, and the home folder is
  // not tried. Without HOMEDRIVE, "c:" takes its place. Without HOMEPATH the drive is dropped as
  // well, so "D:" does not appear and again only the tail is left.
  const Case cases[] = {
      {"documents folder", Registry::personal, L"C:\\Users\\u\\Documents", "D:", "\\Users\\u",
       "C:\\Users\\u\\Documents" + tail, ""},
      {"non-ASCII documents folder", Registry::personal, L"C:\\Users\\J\u00fcrgen\\\u6587\u66f8",
       "D:", "\\Users\\u", "C:\\Users\\J\xC3\xBCrgen\\\xE6\x96\x87\xE6\x9B\xB8" + tail, ""},
      {"documents folder filling the buffer", Registry::personal, fits, "D:", "\\Users\\u",
       "C:\\" + std::string(2044, 'a') + tail, ""},
      {"documents folder beyond the buffer", Registry::personal, tooLong, "D:", "\\Users\\u",
       "D:\\Users\\u" + tail, unread},
      {"empty documents folder", Registry::personal, L"", "D:", "\\Users\\u", tail, ""},
      {"no Personal value", Registry::noPersonal, L"", "D:", "\\Users\\u", "D:\\Users\\u" + tail,
       unread},
      {"no Shell Folders key", Registry::noKey, L"", "D:", "\\Users\\u", "D:\\Users\\u" + tail, ""},
      {"no HOMEDRIVE", Registry::noKey, L"", nullptr, "\\Users\\u", "c:\\Users\\u" + tail, ""},
      {"no HOMEPATH", Registry::noKey, L"", "D:", nullptr, tail, ""},
  };
  for (const Case& c : cases) {
    switch (c.registry) {
      case Registry::personal:
        shellFolders.SetPersonal(c.personal);
        break;
      case Registry::noPersonal:
        // Rounds share one registry state, so the key is first written again and then loses its
        // value; the case needs a key that exists without Personal. Were the value still read,
        // "C:\elsewhere" would show in the path.
        shellFolders.SetPersonal(L"C:\\elsewhere");
        shellFolders.RemovePersonal();
        break;
      case Registry::noKey:
        // An earlier round may have changed the key, so it is written first to give RemoveKey
        // something to remove.
        shellFolders.SetPersonal(L"C:\\elsewhere");
        shellFolders.RemoveKey();
        break;
    }
    const ScopedEnv drive("HOMEDRIVE", c.homeDrive);
    const ScopedEnv path("HOMEPATH", c.homePath);
    // Drops what was logged before, so that the records compared below come from this call alone.
    TakeRecords();
    const Outcome o = testhost::Call(root, "getDefaultDir", {Value("datapath")});
    ASSERT_TRUE(o.ok && o.value.isObject()) << c.label << ": " << o.exception;
    EXPECT_EQ(testhost::Get(o.value, "path").value.asString(), c.path) << c.label;
    EXPECT_EQ(TakeRecords(), c.records) << c.label;
  }
}

// A user's name outside ASCII: the home folder reaches the node in UTF-8,
// as every node path is, and names the folder that is there.
TEST_F(WindowsDefaultDirectory, AHomeFolderOutsideAsciiNamesItsFolder) {
  shellFolders.SetPersonal(L"C:\\elsewhere");
  shellFolders.RemoveKey();
  const std::wstring folder = std::filesystem::u8path(dir.path()).wstring();
  // The path is split after its drive, as the two variables hold it: "C:\Temp\x" gives "C:" and
  // "\Temp\x" with the user's name added. This needs a temporary directory whose path begins with
  // a drive letter.
  const std::wstring home = folder.substr(2) + L"\\J\u00fcrgen\u6587";
  // The whole default folder is made beforehand, so that `exists` below can tell whether the node
  // names it or only looks right as text.
  std::filesystem::create_directories(folder.substr(0, 2) + home + L"\\Corvane\\Datasources");
  // Kept and put back by the narrow copies; set wide, so that the name does
  // not depend on the system code page.
  const ScopedEnv drive("HOMEDRIVE", nullptr);
  const ScopedEnv path("HOMEPATH", nullptr);
  _wputenv_s(L"HOMEDRIVE", folder.substr(0, 2).c_str());
  _wputenv_s(L"HOMEPATH", home.c_str());
  const Outcome o = testhost::Call(root, "getDefaultDir", {Value("datapath")});
  ASSERT_TRUE(o.ok && o.value.isObject()) << o.exception;
  EXPECT_EQ(testhost::Get(o.value, "path").value.asString(),
            dir.path() + "\\J\xC3\xBCrgen\xE6\x96\x87\\Corvane\\Datasources");
  EXPECT_TRUE(testhost::Get(o.value, "exists").value.asBool());
}

// A documents folder deep enough that only the \\?\ forms reach it: its
// default folders are made and written by script as near the root.
TEST_F(WindowsDefaultDirectory, ALongDocumentsFolderIsReachedWhole) {
  // The prefix lets CreateDirectoryW pass the usual limit of 260 characters: four levels of 100
  // characters and a separator add 404 to the directory's own path.
  std::wstring documents = L"\\\\?\\" + std::filesystem::u8path(dir.path()).wstring();
  for (int level = 0; level < 4; ++level) {
    documents += L"\\" + std::wstring(100, static_cast<wchar_t>(L'a' + level));
    ASSERT_TRUE(CreateDirectoryW(documents.c_str(), nullptr));
  }
  // The registry gets the plain path, without the four characters of the prefix, so reaching the
  // folder is left to the plug-in.
  shellFolders.SetPersonal(documents.substr(4));
  const Outcome logs = testhost::Call(root, "getDefaultDir", {Value("logpath")});
  const Outcome data = testhost::Call(root, "getDefaultDir", {Value("datapath")});
  ASSERT_TRUE(logs.ok && data.ok) << logs.exception << data.exception;
  // The product folder comes first because the Datasources folder lies in it.
  EXPECT_TRUE(Run("makeDirectory", logs.value).ok);
  EXPECT_TRUE(Run("makeDirectory", data.value).ok);
  EXPECT_TRUE(testhost::Get(data.value, "isDir").value.asBool());
  // append changes the node it is called on, so it works on a clone and `data` goes on naming the
  // folder.
  const Outcome file = testhost::Call(data.value, "clone");
  ASSERT_TRUE(testhost::Call(file.value, "append", {Value("list.csv")}).ok);
  EXPECT_TRUE(Run("writeTextFile", file.value, {Value("a;b")}).ok);
  EXPECT_EQ(Read(file.value).value.asString(), "a;b");
  const std::wstring written = documents + L"\\Corvane\\Datasources\\list.csv";
  // Asked of Windows directly through the prefixed path, so the check does not rest on the
  // plug-in's own handling of long paths.
  EXPECT_NE(GetFileAttributesW(written.c_str()), INVALID_FILE_ATTRIBUTES);
  // Removing the product folder takes the file and the folder below it along. It also leaves the
  // deepest level empty, which the loop at the end needs.
  EXPECT_TRUE(testhost::Call(logs.value, "remove").ok);
  EXPECT_EQ(GetFileAttributesW(written.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(TakeRecords().find("Error: getDefaultDir"), std::string::npos);
  // Goes from the deepest level upwards, cutting off the last name each time, because
  // RemoveDirectoryW removes only empty folders.
  for (; documents.size() > 4 + dir.path().size(); documents.erase(documents.rfind(L'\\')))
    RemoveDirectoryW(documents.c_str());
}

TEST_F(WindowsDefaultDirectory, AStoredSettingLeavesTheRegistryUnread) {
  shellFolders.SetPersonal(L"C:\\elsewhere");
  // With the value gone, a look at the registry would leave the "Can not get" record, so the empty
  // log below proves that the stored setting was enough.
  shellFolders.RemovePersonal();
  host().setProperty(host().localStorage(), "defsavepath", Value("D:/mine/macros"));
  const Outcome o = testhost::Call(root, "getDefaultDir", {Value("savepath")});
  ASSERT_TRUE(o.ok && o.value.isObject()) << o.exception;
  // The stored slashes come back as backslashes: the setting is brought into the platform's normal
  // form like other paths.
  EXPECT_EQ(testhost::Get(o.value, "path").value.asString(), "D:\\mine\\macros");
  EXPECT_EQ(TakeRecords(), "");
}

}  // namespace
}  // namespace fileaccess_test
