// Browser refusals during the node-taking methods: no memory for the result,
// and a node property that cannot be read, with the log records each leaves.
#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using testhost::Fn;
using testsupport::ScopedEnv;

class Faults : public FileAccess {
 protected:
  std::string log() const { return testsupport::ReadWholeFile(dir.file("diag.log")); }

  ScopedEnv logSwitch{"CORVANE_LOG", "on"};
  ScopedEnv logPath{"CORVANE_LOGPATH", dir.file("diag.log").c_str()};
};

TEST_F(Faults, NoMemoryForTheTextFailsTheRead) {
  const std::string file = dir.file("text.txt");
  testsupport::WriteWholeFile(file, "some text");
  const Value node = Node(file);
  // The result's block is the last the call asks for.
  const int before = host().callCount(Fn::memalloc);
  ASSERT_TRUE(Read(node).ok);
  const int perRead = host().callCount(Fn::memalloc) - before;
  ASSERT_GE(perRead, 1);
  host().failNth(Fn::memalloc, perRead);
  EXPECT_TRUE(Refused(Read(node), "readTextFile: Can not allocate memory"));
  EXPECT_NE(log().find(" Error: readTextFile: Can not allocate memory\n"), std::string::npos);
}

// A read asks a node of the plug-in's own for its path alone where its
// "exists" leaves no log record: the open tells a missing path and a folder.
#if defined(_WIN32)
const std::vector<const char*> kReadOfOwnNode = {"path", "exists", "isDir"};
#else
const std::vector<const char*> kReadOfOwnNode = {"path"};
#endif

TEST_F(Faults, ARefusedPropertyReadFailsTheCallAndIsLogged) {
  // The properties each method reads, in the order it reads them, for an
  // existing writable file; a node of the plug-in's own may be asked fewer.
  struct Case {
    const char* method;
    std::vector<const char*> reads;
    std::vector<const char*> readsOfOwnNode = reads;
  };
  const Case cases[] = {
      {"readTextFile", {"path", "exists", "isDir"}, kReadOfOwnNode},
      {"writeTextFile", {"path", "exists", "isDir", "isWritable"}},
      {"appendTextFile", {"path", "exists", "isDir", "isWritable"}},
      {"writeBase64ToFile", {"path", "exists", "isDir", "isWritable"}},
      {"makeDirectory", {"path"}},
      {"getNodesInDir", {"path", "exists", "isDir"}},
  };
  const std::string file = dir.file("target.txt");
  testsupport::WriteWholeFile(file, "kept");
  for (const bool scriptMade : {false, true}) {
    const Value node = scriptMade ? MadeNode(file, true, false) : Node(file);
    for (const Case& c : cases) {
      const std::vector<const char*>& reads = scriptMade ? c.reads : c.readsOfOwnNode;
      for (size_t i = 0; i < reads.size(); ++i) {
        const std::string name = reads[i];
        std::remove(dir.file("diag.log").c_str());
        host().failNth(Fn::getproperty, static_cast<int>(i) + 1);
        EXPECT_TRUE(Refused(Run(c.method, node, {Value("QUJD")}), "Could not get property " + name))
            << c.method << (scriptMade ? " on a script-made node" : "");
        const std::string records = log();
        const size_t raised = records.find(" Error: Could not get property " + name + "\n");
        const size_t caught =
            records.find(" Error: Exception caught [Could not get properity " + name + "]\n");
        EXPECT_NE(raised, std::string::npos) << c.method << ": " << records;
        EXPECT_NE(caught, std::string::npos) << c.method << ": " << records;
        EXPECT_LT(raised, caught) << c.method;
        host().clearFailures();
      }
    }
  }
  EXPECT_EQ(testsupport::ReadWholeFile(file), "kept");
}

}  // namespace
}  // namespace fileaccess_test
