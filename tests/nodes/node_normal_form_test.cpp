// The normal form as the plug-in applies it on the system it runs on: the
// platform's separators and its real working directory.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/nodes/node_scenario.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;

struct Case {
  std::string given;
  std::string path;  // "@" stands for the working directory
  std::string leafName;
};

std::string Expand(const std::string& pattern, const std::string& workingDirectory) {
  return pattern.rfind('@', 0) == 0 ? workingDirectory + pattern.substr(1) : pattern;
}

using NodeNormalForm = NodeScenario;

TEST_F(NodeNormalForm, OpenNodeGivesTheNormalForm) {
  ScopedWorkingDirectory inside(dir.path());
#if defined(_WIN32)
  const std::vector<Case> cases = {
      {"C:/Users/u/doc.txt", "C:\\Users\\u\\doc.txt", "doc.txt"},
      {"D:", "D:", "D:"},
      {"D:\\", "D:", "D:"},
      {"doc.txt", "@\\doc.txt", "doc.txt"},
      {"a/b", "a\\b", "b"},
      {"\\", "\\", ""},
      {"C:\\dir\\\\", "C:\\dir\\", ""},
  };
#else
  const std::vector<Case> cases = {
      {"/home/u/doc.txt", "/home/u/doc.txt", "doc.txt"},
      {"/home/u/dir/", "/home/u/dir", "dir"},
      {"/home/u/dir//", "/home/u/dir/", ""},
      {"doc.txt", "@/doc.txt", "doc.txt"},
      {"sub/doc.txt", "sub/doc.txt", "doc.txt"},
      {"/tmp/./a/../b", "/tmp/./a/../b", "b"},
      {"a\\bc", "a/bc", "bc"},
      {"/", "/", ""},
      {"\\", "/", ""},
  };
#endif
  const std::string cwd = WorkingDirectory();
  for (const Case& c : cases) {
    const Value node = Node(c.given);
    EXPECT_EQ(Text(node, "path"), Expand(c.path, cwd)) << c.given;
    EXPECT_EQ(Text(node, "leafName"), c.leafName) << c.given;
  }
}

// The name is joined to the directory the process is in at the moment the
// node is made, not to one remembered from earlier.
TEST_F(NodeNormalForm, BareNameFollowsTheWorkingDirectory) {
  const std::string sep(1, testsupport::Separator());
  fs::create_directory(fs::u8path(dir.file("one")));
  fs::create_directory(fs::u8path(dir.file("two")));
  for (const char* where : {"one", "two"}) {
    ScopedWorkingDirectory inside(dir.file(where));
    EXPECT_EQ(Text(Node("doc.txt"), "path"), WorkingDirectory() + sep + "doc.txt") << where;
  }
}

#if !defined(_WIN32)
// A removed working directory cannot be told: the node stays the bare name
// and script learns why.
TEST_F(NodeNormalForm, BareNameInARemovedWorkingDirectoryStaysBare) {
  fs::create_directory(dir.file("gone"));
  ScopedWorkingDirectory inside(dir.file("gone"));
  fs::remove(dir.file("gone"));

  const Outcome made = testhost::Call(root, "openNode", {Value("doc.txt")});
  ASSERT_TRUE(made.ok && made.value.isObject());
  EXPECT_EQ(made.exception, "NodeObject::init: Can not get current directory");
  EXPECT_EQ(Text(made.value, "path"), "doc.txt");
  EXPECT_EQ(Text(made.value, "leafName"), "doc.txt");

  // A path with a separator needs no working directory and raises nothing.
  const Outcome absolute = testhost::Call(root, "openNode", {Value(dir.file("x"))});
  EXPECT_TRUE(absolute.ok);
  EXPECT_EQ(absolute.exception, "");
}
#endif

}  // namespace
}  // namespace nodes_test
