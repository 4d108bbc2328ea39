// Windows paths beyond MAX_PATH: a tree that script makes, fills, reads,
// lists, copies, moves within and removes gives the same results deep in
// 1,000-character paths as nearRoot the root; the tests answer right on either
// side of 260; and the names Windows treats apart without the \\?\ prefix
// (trailing dots and spaces, device names) come out as for short paths.
// The test's own checks of the file system use the prefixed forms, so that
// they do not lean on the plug-in's conversion.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

using testsupport::Utf16;

std::wstring Prefixed(const std::string& path) { return L"\\\\?\\" + Utf16(path); }

bool Present(const std::string& path) {
  return GetFileAttributesW(Prefixed(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolders(const std::string& path) {
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryW(Prefixed(path.substr(0, at)).c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryW(Prefixed(path).c_str(), nullptr) ||
              GetLastError() == ERROR_ALREADY_EXISTS)
      << path.size();
}

void MakeFile(const std::string& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(Prefixed(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path.size();
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string FileBytes(const std::string& path) {
  const HANDLE file = CreateFileW(Prefixed(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<unopened>";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// Every entry below `top` by its path relative to it: folders as "/", files
// as their bytes.
void Walk(const std::string& top, const std::string& relative,
          std::map<std::string, std::string>* found) {
  WIN32_FIND_DATAW entry;
  const std::string folder = relative.empty() ? top : top + "\\" + relative;
  const HANDLE search = FindFirstFileW((Prefixed(folder) + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring wide = entry.cFileName;
    if (wide == L"." || wide == L"..") continue;
    const std::string name = std::filesystem::path(wide).u8string();
    const std::string path = relative.empty() ? name : relative + "\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      (*found)[path] = "/";
      Walk(top, path, found);
    } else {
      (*found)[path] = FileBytes(top + "\\" + path);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

std::map<std::string, std::string> Tree(const std::string& top) {
  std::map<std::string, std::string> found;
  Walk(top, "", &found);
  return found;
}

// The scratch folder's own clean-up stops at MAX_PATH.
void EmptyFolder(const std::string& folder) {
  const std::map<std::string, std::string> found = Tree(folder);
  for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
    const std::wstring path = Prefixed(folder + "\\" + entry->first);
    if (entry->second == "/") {
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  }
}

class LongPaths : public NodeOperations {
 protected:
  void TearDown() override {
    NodeOperations::TearDown();
    EmptyFolder(dir.path());
  }
  Value Append(const Value& node, const std::string& name) {
    const Value clone = Run(node, "clone").value;
    EXPECT_TRUE(Done(Run(clone, "append", {Value(name)}))) << name;
    return clone;
  }
  Outcome MakeDirectory(const Value& node) { return testhost::Call(root, "makeDirectory", {node}); }
  // Folders made by script below the test's folder, each one a `length`
  // characters long name, down to `depth` levels.
  Value ScriptMadeBase(size_t depth, size_t length) {
    Value node = Node(dir.path());
    for (size_t level = 0; level < depth; ++level) {
      node = Append(node, std::string(length, static_cast<char>('a' + level)));
      EXPECT_TRUE(Done(MakeDirectory(node))) << level;
    }
    return node;
  }
  std::string Listed(const Value& folder, const char* pattern) {
    const Outcome listing = testhost::Call(root, "getNodesInDir", {folder, Value(pattern)});
    EXPECT_TRUE(listing.ok) << listing.exception;
    std::vector<std::string> names;
    for (Outcome n; (n = testhost::Call(listing.value, "next")).ok && n.value.isObject();)
      names.push_back(Text(n.value, "leafName") + (Test(n.value, "isDir") ? "/" : ""));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += name + " ";
    return joined;
  }
  std::string Tests(const Value& node) {
    std::string answers;
    for (const char* test : {"exists", "isDir", "isReadable", "isWritable"})
      answers += std::string(test) + "=" + (Test(node, test) ? "1 " : "0 ");
    return answers;
  }
  // What the tree's life shows script and the file system, in words that
  // do not depend on where the tree lies.
  std::vector<std::string> TreeLife(const Value& base) {
    const std::string top = Text(base, "path");
    std::vector<std::string> seen;
    const auto note = [&](const std::string& step, const std::string& what) {
      seen.push_back(step + ": " + what);
    };
    const auto outcome = [](const Outcome& o) {
      return o.ok ? (o.value.isString() ? "\"" + o.value.asString() + "\"" : "ok")
                  : "refused " + o.exception;
    };
    const Value tree = Append(base, "tree");
    const Value sub = Append(tree, "sub");
    const Value deep = Append(sub, "deep");
    const Value empty = Append(tree, "empty");
    for (const Value* folder : {&tree, &sub, &deep, &empty})
      note("makeDirectory " + Text(*folder, "leafName"), outcome(MakeDirectory(*folder)));
    const Value a = Append(tree, "a.txt");
    const Value b = Append(sub, "b.bin");
    const Value c = Append(deep, "c.txt");
    note("write a", outcome(testhost::Call(root, "writeTextFile", {a, Value("alpha\n")})));
    note("append a", outcome(testhost::Call(root, "appendTextFile", {a, Value("beta\n")})));
    note("base64 b", outcome(testhost::Call(root, "writeBase64ToFile", {b, Value("QUJD")})));
    note("base64 b again", outcome(testhost::Call(root, "writeBase64ToFile", {b, Value("REVG")})));
    note("write c", outcome(testhost::Call(root, "writeTextFile", {c, Value("gamma")})));
    for (const Value* file : {&a, &b, &c}) {
      note("read " + Text(*file, "leafName"),
           outcome(testhost::Call(root, "readTextFile", {*file})));
      note("tests " + Text(*file, "leafName"), Tests(*file));
    }
    note("tests deep", Tests(deep));
    note("list tree", Listed(tree, ""));
    note("list sub", Listed(sub, "*.bin"));
    note("parent of c", Text(Parent(c), "leafName"));

    const Value copy = Append(base, "copy");
    note("copy", outcome(Run(tree, "copyTo", {copy})));
    EXPECT_EQ(Tree(top + "\\copy"), Tree(top + "\\tree"));
    const Value moving = Append(copy, "a.txt");
    note("move", outcome(Run(moving, "moveTo", {Append(copy, "moved.txt")})));
    note("moved",
         Text(moving, "leafName") + (Test(Append(copy, "a.txt"), "exists") ? " a.txt stays" : ""));
    for (const auto& entry : Tree(top + "\\copy")) note("copied " + entry.first, entry.second);

    note("remove copy", outcome(Run(copy, "remove")));
    note("remove tree", outcome(Run(tree, "remove")));
    note("left", std::to_string(Tree(top).size()) + " entries");
    note("tree exists", Test(tree, "exists") ? "yes" : "no");
    return seen;
  }
};

TEST_F(LongPaths, ATreeDeepInLongPathsLivesAsAShortOne) {
  const Value shortBase = ScriptMadeBase(1, 5);
  const Value longBase = ScriptMadeBase(10, 100);
  const size_t deepest = Text(longBase, "path").size() + strlen("\\copy\\sub\\deep\\c.txt");
  ASSERT_GE(deepest, 1000u);
  ASSERT_LT(Text(shortBase, "path").size() + strlen("\\copy\\sub\\deep\\c.txt"), 248u);

  const std::vector<std::string> nearRoot = TreeLife(shortBase);
  EXPECT_EQ(TreeLife(longBase), nearRoot);
  // What both must show, not only alike.
  for (const char* step :
       {"read a.txt: \"alpha\nbeta\n\"", "read b.bin: \"ABCDEF\"", "read c.txt: \"gamma\"",
        "list tree: a.txt empty/ sub/ ", "copy: ok", "moved: moved.txt",
        "copied moved.txt: \xEF\xBB\xBF"
        "alpha\nbeta\n",
        "remove tree: ok", "left: 0 entries", "tree exists: no"}) {
    EXPECT_NE(std::find(nearRoot.begin(), nearRoot.end(), step), nearRoot.end()) << step;
  }
}

// A path of exactly `length` characters below `top`, in components the
// file system takes (at most 255 characters each).
std::string PathOfLength(std::string path, size_t length) {
  while (path.size() < length) {
    const size_t room = length - path.size() - 1;
    const size_t piece = room > 200 ? std::min<size_t>(200, room - 2) : room;
    path += "\\" + std::string(piece, 'p');
  }
  return path;
}

TEST_F(LongPaths, TheTestsAnswerRightOnEitherSideOfMaxPath) {
  for (const size_t length : {259u, 260u, 1000u}) {
    const std::string file = PathOfLength(dir.file("file" + std::to_string(length)), length);
    const std::string folder = PathOfLength(dir.file("dir" + std::to_string(length)), length);
    const std::string missing = PathOfLength(dir.file("gone" + std::to_string(length)), length);
    MakeFolders(file.substr(0, file.rfind('\\')));
    MakeFile(file, "x");
    MakeFolders(folder);
    MakeFolders(missing.substr(0, missing.rfind('\\')));
    struct Case {
      std::string path;
      const char* answers;
    };
    const Case cases[] = {
        {file, "exists=1 isDir=0 isReadable=1 isWritable=1 "},
        {folder, "exists=1 isDir=1 isReadable=0 isWritable=0 "},
        // The writability test creates what is missing.
        {missing, "exists=0 isDir=0 isReadable=0 isWritable=1 "},
    };
    for (const Case& c : cases) {
      ASSERT_EQ(c.path.size(), length);
      const Value node = Node(c.path);
      EXPECT_EQ(Text(node, "path"), c.path) << length;
      EXPECT_EQ(Tests(node), c.answers) << length;
    }
    EXPECT_TRUE(Present(missing)) << length;
    EXPECT_EQ(FileBytes(file), "x") << length;
  }
}

// Without the prefix Windows drops a last component's trailing dots and
// spaces and opens a device for a reserved name in any folder; with it,
// it would make such names as they stand. Short and long paths alike
// behave as the short ones always did, except that no device is reached.
TEST_F(LongPaths, NamesWindowsTreatsApartComeOutAsForShortPaths) {
  for (const Value& base : {ScriptMadeBase(1, 5), ScriptMadeBase(4, 240)}) {
    const std::string top = Text(base, "path");
    ASSERT_TRUE(Done(MakeDirectory(Append(base, "dotted."))));
    EXPECT_TRUE(Present(top + "\\dotted")) << top.size();
    ASSERT_TRUE(
        Done(testhost::Call(root, "writeTextFile", {Append(base, "spaced  "), Value("x")})));
    EXPECT_EQ(FileBytes(top + "\\spaced"), "\xEF\xBB\xBFx") << top.size();
    EXPECT_EQ(testhost::Call(root, "readTextFile", {Append(base, "spaced. ")}).value.asString(),
              "x");
    EXPECT_EQ(Tree(top).size(), 2u) << top.size();
    // The system's clean-up of . and .. and doubled separators, which the
    // prefix turns off.
    for (const std::string& roundabout :
         {top + "\\dotted\\..\\.\\spaced", top + "\\\\spaced", top + "/dotted/../spaced"}) {
      const Value node = Node(roundabout);
      EXPECT_EQ(Tests(node), "exists=1 isDir=0 isReadable=1 isWritable=1 ") << roundabout;
      EXPECT_EQ(testhost::Call(root, "readTextFile", {node}).value.asString(), "x") << roundabout;
    }

    EXPECT_TRUE(
        Refused(MakeDirectory(Append(base, "con")),
                Filled("makeDirectory: Can not make directory %s, error: 7b", top + "\\con")));
    EXPECT_FALSE(testhost::Call(root, "writeTextFile", {Append(base, "aux.txt"), Value("x")}).ok);
    EXPECT_FALSE(testhost::Call(root, "appendTextFile", {Append(base, "nul"), Value("x")}).ok);
    // A file that only the prefix could make stays out of reach, and whole.
    MakeFile(top + "\\prn.log", "kept");
    const Value device = Append(base, "prn.log");
    TakeRecords();
    EXPECT_EQ(Tests(device), "exists=0 isDir=0 isReadable=0 isWritable=0 ") << top.size();
    EXPECT_EQ(TakeRecords(), "") << "no search, so no record of one";
    EXPECT_TRUE(Refused(testhost::Call(root, "readTextFile", {device}),
                        Filled("readTextFile: File %s does not exists", top + "\\prn.log")));
    EXPECT_TRUE(Done(Run(device, "remove")));
    EXPECT_EQ(FileBytes(top + "\\prn.log"), "kept") << top.size();
    EXPECT_EQ(Tree(top).size(), 3u) << top.size();
    // The folder's clean-up names it without the prefix, which would open the device.
    EXPECT_TRUE(DeleteFileW(Prefixed(top + "\\prn.log").c_str()));
  }
}

}  // namespace
}  // namespace nodes_test
