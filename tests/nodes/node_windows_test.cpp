// What only the Windows build does: the search behind exists, with its log
// line, and drive designators.
#include <cstdio>
#include <regex>
#include <string>

#include "tests/nodes/node_scenario.h"
#include "tests/support/expected_text.h"

namespace nodes_test {
namespace {

using testsupport::ScopedEnv;

// Sends the log to a file in the test's scratch folder. Tests call TakeRecords once just before
// the read under test, to drop what setup logged, and again after it, so that the second result
// holds that read's records alone.
class WindowsNodes : public NodeScenario {
 protected:
  std::string logPath() const { return dir.file("diag.log"); }
  std::string TakeRecords() { return testsupport::TakeLogRecords(logPath()); }
  void TearDown() override {
    std::remove(logPath().c_str());
    NodeScenario::TearDown();
  }
  ScopedEnv logOn{"CORVANE_LOG", "on"};
  // The base class is built before this member, so logPath() can already use `dir` here.
  ScopedEnv logFile{"CORVANE_LOGPATH", logPath().c_str()};
};

TEST_F(WindowsNodes, EveryExistsReadLogsTheSearchError) {
  testsupport::WriteWholeFile(dir.file("plain"), "x");
  struct Case {
    std::string path;
    bool exists;
    const char* lastError;  // a pattern: what a successful search leaves is not fixed
  };
  const Case cases[] = {
      {dir.file("missing"), false, "2"},             // ERROR_FILE_NOT_FOUND
      {dir.file("no-folder\\missing"), false, "3"},  // ERROR_PATH_NOT_FOUND
      {dir.file("plain"), true, "[0-9]+"},
  };
  TakeRecords();
  for (const Case& c : cases) {
    const Value node = Node(c.path);
    EXPECT_EQ(Test(node, "exists"), c.exists) << c.path;
    const std::string records = TakeRecords();
    // Compared as plain text, since the backslashes and dots of a Windows path would act as
    // operators in a pattern.
    const std::string line = " Error: exists path " + c.path + ", gla=";
    ASSERT_EQ(records.compare(0, line.size(), line), 0) << records;
    // regex_match must consume the whole rest, so for the missing file exactly "2\n" passes and a
    // second record would fail.
    EXPECT_TRUE(
        std::regex_match(records.substr(line.size()), std::regex(c.lastError + std::string("\n"))))
        << records;
  }
}

TEST_F(WindowsNodes, OtherTestsLogNothing) {
  testsupport::WriteWholeFile(dir.file("plain"), "x");
  const Value node = Node(dir.file("plain"));
  TakeRecords();
  for (const char* property : {"isDir", "isWritable", "isReadable", "path", "parent"}) {
    EXPECT_TRUE(testhost::Get(node, property).ok) << property;
    EXPECT_EQ(TakeRecords(), "") << property;
  }
}

TEST_F(WindowsNodes, DriveDesignatorIsSearchedInTheDrivesRoot) {
  struct Case {
    std::string given;
    bool exists;
  };
  // Wine gives the prefix's C: and the Linux root as Z:; no Q: exists.
  const Case cases[] = {{"C:", true}, {"c:/", true}, {"Z:\\", true}, {"Q:", false}};
  for (const Case& c : cases) {
    const Value node = Node(c.given);
    const std::string path = Text(node, "path");
    // Only the letter and colon stay, in the case given: "c:/" becomes "c:" and "Z:\" becomes
    // "Z:".
    EXPECT_EQ(path, c.given.substr(0, 2)) << c.given;
    EXPECT_EQ(Text(node, "leafName"), path) << c.given;
    TakeRecords();
    EXPECT_EQ(Test(node, "exists"), c.exists) << c.given;
    // rfind from position 0 can match only at the start; the error number after "gla=" is left
    // open.
    EXPECT_EQ(TakeRecords().rfind(" Error: exists path " + path + ", gla=", 0), 0u) << c.given;
    // A drive is its own parent, so climbing by parent ends here without an empty path.
    EXPECT_EQ(Text(Parent(node), "path"), path) << c.given;
  }
}

}  // namespace
}  // namespace nodes_test
