// The script reference and the TypeScript declarations cover exactly the
// members that the built plug-in offers, both ways: every member listed here
// must be offered, declared in docs/corvane.d.ts and documented in its class's
// section of docs/script-api.md, and no class may offer, declare or document a
// member that is not listed. The plug-in's own members are found by asking
// each object about every name that its library carries (a member's name is
// a string in the library, as the browser's identifier is made from it).
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "testhost/scenario.h"
#include "tests/support/test_support.h"

namespace {

using testhost::Call;
using testhost::Value;
using Names = std::set<std::string>;

struct ScriptClass {
  const char* name;     // as the reference calls it
  const char* section;  // the reference's heading of its section
  Names interfaces;
  Names methods;
  Names properties;
};

const ScriptClass kFileAccessRoot = {
    "file-access root object",
    "### Root object",
    {"CorvaneFileAccess"},
    {"openNode", "readTextFile", "writeTextFile", "appendTextFile", "writeBase64ToFile",
     "getDefaultDir", "makeDirectory", "getNodesInDir"},
    {"lastError"}};
const ScriptClass kNode = {
    "node",
    "### Node objects",
    {"CorvaneNode", "CorvaneNodeLike"},
    {"append", "clone", "copyTo", "moveTo", "remove", "copyToAsync", "removeAsync"},
    {"path", "leafName", "parent", "exists", "isDir", "isWritable", "isReadable", "size",
     "lastModified"}};
const ScriptClass kIterator = {"iterator", "### Iterators", {"CorvaneNodeIterator"}, {"next"}, {}};
const ScriptClass kOperation = {"background operation",
                                "### Background operations",
                                {"CorvaneOperation"},
                                {"cancel"},
                                {"done", "filesDone", "bytesDone", "filesTotal", "bytesTotal"}};
const ScriptClass kBridgeRoot = {
    "command-bridge root object",
    "## Command bridge",
    {"CorvaneScriptingInterface"},
    {"initServer", "stopServer", "queryForCommands", "setCommandResult"},
    {"errorCode", "errorDescription", "browserProcessId"}};

std::string ReadFile(std::string path) {
#if defined(_WIN32)
  path = testsupport::WindowsPath(path);
#endif
  std::string text;
  EXPECT_TRUE(testsupport::ReadWholeFile(path, &text)) << path;
  return text;
}

std::string Document(const char* name) {
  return ReadFile(std::string(CORVANE_DOCS_DIR) + "/" + name);
}

struct Members {
  Names methods;
  Names properties;
};

// The members of the named interfaces in the declarations: "name(" is a
// method, "readonly name:" a property; an interface ends at a "}" line.
Members DeclaredMembers(const Names& interfaces) {
  const std::regex opening(R"(^interface (\w+))");
  const std::regex member(R"(^\s+(readonly\s+)?(\w+)\??(\(|:))");
  std::istringstream text(Document("corvane.d.ts"));
  Members declared;
  bool inside = false;
  for (std::string line; std::getline(text, line);) {
    std::smatch m;
    if (std::regex_search(line, m, opening)) {
      inside = interfaces.count(m[1].str()) > 0;
    } else if (line == "}") {
      inside = false;
    } else if (inside && std::regex_search(line, m, member)) {
      (m[3].str() == "(" ? declared.methods : declared.properties).insert(m[2].str());
    }
  }
  return declared;
}

// The members that the class's section of the reference documents: a heading
// "#### `name(" for each method, a row "| `name` |" of a "| property |" table
// for each property. The section ends at the next heading of its level or
// above.
Members DocumentedMembers(const std::string& section) {
  const std::regex method(R"(^#### `(\w+)\()");
  const std::regex property(R"(^\| `(\w+)` \|)");
  const size_t level = section.find(' ');
  std::istringstream text(Document("script-api.md"));
  Members documented;
  bool inside = false;
  bool inTable = false;
  for (std::string line; std::getline(text, line);) {
    const size_t hashes = line.find_first_not_of('#');
    if (hashes > 0 && hashes <= level && hashes != std::string::npos && line[hashes] == ' ') {
      inside = line.rfind(section, 0) == 0;
      continue;
    }
    if (!inside) continue;
    std::smatch m;
    if (std::regex_search(line, m, method)) documented.methods.insert(m[1].str());
    if (line.rfind("| property |", 0) == 0) inTable = true;
    if (line.empty() || line[0] != '|') inTable = false;
    if (inTable && std::regex_search(line, m, property)) documented.properties.insert(m[1].str());
  }
  return documented;
}

// Every name that could be a script member: each run of identifier
// characters in the library, and each of its tails that starts with a lower
// case letter (the linker may keep "size" as the end of a longer string).
Names CandidateNames() {
  const std::string library = ReadFile(testhost::PluginUnderTest());
  Names names;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < library.size();) {
    if (!word(library[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < library.size() && word(library[end])) ++end;
    if (end - i <= 64) {
      for (size_t start = i; start + 1 < end; ++start) {
        if (std::islower(static_cast<unsigned char>(library[start])))
          names.insert(library.substr(start, end - start));
      }
    }
    i = end;
  }
  return names;
}

Members OfferedMembers(const Value& object, const Names& candidates) {
  Members offered;
  for (const std::string& name : candidates) {
    if (testhost::HasMethod(object, name)) offered.methods.insert(name);
    if (testhost::HasProperty(object, name)) offered.properties.insert(name);
  }
  return offered;
}

void ExpectExactly(const ScriptClass& c, const Members& found, const char* where) {
  EXPECT_EQ(found.methods, c.methods) << c.name << ": methods " << where;
  EXPECT_EQ(found.properties, c.properties) << c.name << ": properties " << where;
}

void ExpectCovered(const ScriptClass& c, const Value& object, const Names& candidates) {
  ASSERT_TRUE(object.isObject()) << c.name;
  ExpectExactly(c, OfferedMembers(object, candidates), "that the plug-in offers");
  ExpectExactly(c, DeclaredMembers(c.interfaces), "in corvane.d.ts");
  ExpectExactly(c, DocumentedMembers(c.section), "in script-api.md");
}

class InterfaceDocs : public testhost::Scenario {};

bool IsBridge() {
  return std::string(testhost::MimeTypeUnderTest()) == "application/x-corvane-si-plugin";
}

// The search for members is only as good as its candidates: the names of
// this plug-in's members must be among them, those of the other's not.
TEST_F(InterfaceDocs, TheLibraryCarriesTheNamesItOffers) {
  const Names candidates = CandidateNames();
  struct Case {
    const char* name;
    bool bridge;
  };
  const Case cases[] = {
      {"openNode", false},
      {"lastModified", false},
      {"initServer", true},
      {"browserProcessId", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(candidates.count(c.name) > 0, c.bridge == IsBridge()) << c.name;
}

TEST_F(InterfaceDocs, CoverExactlyTheMembersThePlugInOffers) {
  const Names candidates = CandidateNames();
  if (IsBridge()) {
    ExpectCovered(kBridgeRoot, root, candidates);
    return;
  }
  testsupport::TempDir dir;
  const Value node = Call(root, "openNode", {Value(dir.path())}).value;
  const Value iterator = Call(root, "getNodesInDir", {node}).value;
  const Value missing = Call(root, "openNode", {Value(dir.file("missing"))}).value;
  const Value operation = Call(missing, "removeAsync").value;
  const ScriptClass* classes[] = {&kFileAccessRoot, &kNode, &kIterator, &kOperation};
  const Value* objects[] = {&root, &node, &iterator, &operation};
  for (size_t i = 0; i < std::size(classes); ++i)
    ExpectCovered(*classes[i], *objects[i], candidates);
}

}  // namespace
