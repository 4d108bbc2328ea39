// The script reference and the TypeScript declarations cover exactly the
// members that the built plug-in offers: each class's members as script sees
// them are asked of the plug-in in the stand-in browser, and must be the ones
// that docs/corvane.d.ts declares and docs/script-api.md documents.
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "testhost/scenario.h"
#include "tests/support/test_support.h"

namespace {

using testhost::Call;
using testhost::Value;

struct ScriptClass {
  const char* name;  // as the reference calls it
  std::set<std::string> interfaces;
  std::set<std::string> methods;
  std::set<std::string> properties;
};

const ScriptClass kFileAccessRoot = {
    "file-access root object",
    {"CorvaneFileAccess"},
    {"openNode", "readTextFile", "writeTextFile", "appendTextFile", "writeBase64ToFile",
     "getDefaultDir", "makeDirectory", "getNodesInDir"},
    {}};
const ScriptClass kNode = {
    "node",
    {"CorvaneNode", "CorvaneNodeLike"},
    {"append", "clone", "copyTo", "moveTo", "remove", "copyToAsync", "removeAsync"},
    {"path", "leafName", "parent", "exists", "isDir", "isWritable", "isReadable"}};
const ScriptClass kIterator = {"iterator", {"CorvaneNodeIterator"}, {"next"}, {}};
const ScriptClass kOperation = {
    "background operation",
    {"CorvaneOperation"},
    {"cancel"},
    {"done", "filesDone", "bytesDone", "filesTotal", "bytesTotal"}};
const ScriptClass kBridgeRoot = {
    "command-bridge root object",
    {"CorvaneScriptingInterface"},
    {"initServer", "stopServer", "queryForCommands", "setCommandResult"},
    {"errorCode", "errorDescription", "browserProcessId"}};

std::string Document(const char* name) {
  std::string path = std::string(CORVANE_DOCS_DIR) + "/" + name;
#if defined(_WIN32)
  path = testsupport::WindowsPath(path);
#endif
  std::string text;
  EXPECT_TRUE(testsupport::ReadWholeFile(path, &text)) << path;
  return text;
}

struct Declared {
  std::set<std::string> methods;
  std::set<std::string> properties;
};

// The members of the named interfaces in the declarations: "name(" is a
// method, "readonly name:" a property; an interface ends at a "}" line.
Declared DeclaredMembers(const std::set<std::string>& interfaces) {
  const std::regex opening(R"(^interface (\w+))");
  const std::regex member(R"(^\s+(readonly\s+)?(\w+)\??(\(|:))");
  std::istringstream text(Document("corvane.d.ts"));
  Declared declared;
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

// The reference gives each method a heading "#### `name(" and each property
// a table row "| `name` |".
void ExpectDocumented(const ScriptClass& c) {
  const std::string reference = Document("script-api.md");
  for (const std::string& method : c.methods)
    EXPECT_NE(reference.find("#### `" + method + "("), std::string::npos)
        << c.name << ": script-api.md has no section for " << method << "()";
  for (const std::string& property : c.properties)
    EXPECT_NE(reference.find("| `" + property + "` |"), std::string::npos)
        << c.name << ": script-api.md has no row for " << property;
}

void ExpectDeclared(const ScriptClass& c) {
  const Declared declared = DeclaredMembers(c.interfaces);
  EXPECT_EQ(declared.methods, c.methods) << c.name << ": methods in corvane.d.ts";
  EXPECT_EQ(declared.properties, c.properties) << c.name << ": properties in corvane.d.ts";
}

void ExpectOffered(const ScriptClass& c, const Value& object) {
  ASSERT_TRUE(object.isObject()) << c.name;
  for (const std::string& method : c.methods)
    EXPECT_TRUE(testhost::HasMethod(object, method)) << c.name << " does not offer " << method;
  for (const std::string& property : c.properties)
    EXPECT_TRUE(testhost::HasProperty(object, property)) << c.name << " has no " << property;
}

class InterfaceDocs : public testhost::Scenario {};

TEST_F(InterfaceDocs, CoverEveryMemberThePlugInOffers) {
  if (std::string(testhost::MimeTypeUnderTest()) == "application/x-corvane-si-plugin") {
    ExpectOffered(kBridgeRoot, root);
    ExpectDeclared(kBridgeRoot);
    ExpectDocumented(kBridgeRoot);
    return;
  }
  testsupport::TempDir dir;
  const Value node = Call(root, "openNode", {Value(dir.path())}).value;
  const Value iterator = Call(root, "getNodesInDir", {node}).value;
  const Value missing = Call(root, "openNode", {Value(dir.file("missing"))}).value;
  const Value operation = Call(missing, "removeAsync").value;
  const ScriptClass* classes[] = {&kFileAccessRoot, &kNode, &kIterator, &kOperation};
  const Value* objects[] = {&root, &node, &iterator, &operation};
  for (size_t i = 0; i < std::size(classes); ++i) {
    ExpectOffered(*classes[i], *objects[i]);
    ExpectDeclared(*classes[i]);
    ExpectDocumented(*classes[i]);
  }
}

}  // namespace
