// copyToAsync and removeAsync as page script calls them: the checks that the
// plain methods make first throw at once with their messages; otherwise an
// operation object comes back at once, the work runs off the page's thread,
// and the callback gets null, the plain method's message, or the cancel.
#include <filesystem>
#include <map>
#include <string>

#include "testhost/recording_function.h"
#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testhost::RecordingFunction;
using testsupport::In;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

// Waits in the page's event loop; a run of the fault sweep gives up soon on
// a callback that its failing browser call kept from coming.
unsigned WaitMs() { return testhost::FaultSweep::On() ? 1000 : 30000; }

// A folder with a file inside that remove() refuses at once: without the
// owner's write bit; on Windows one that the Linux side laid out so (Wine
// shows it as read-only, and cannot make one itself).
std::string LockedFolder(const testsupport::TempDir& dir) {
#if defined(_WIN32)
  (void)dir;
  return testsupport::WindowsPath(std::string(LINUX_LINKS) + "/async") + "\\locked";
#else
  const std::string locked = dir.file("locked");
  fs::create_directories(fs::u8path(locked));
  WriteWholeFile(locked + "/file.txt", "file");
  fs::permissions(fs::u8path(locked), fs::perms::owner_write, fs::perm_options::remove);
  return locked;
#endif
}

void Unlock(const std::string& path) {
#if !defined(_WIN32)
  fs::permissions(fs::u8path(path), fs::perms::owner_write, fs::perm_options::add);
#else
  (void)path;
#endif
}

// Every entry below `top` by its path relative to it: folders as "/", files
// as their bytes.
std::map<std::string, std::string> Contents(const std::string& top) {
  std::map<std::string, std::string> found;
  if (!PathExists(top)) return found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::u8path(top))) {
    const std::string relative = fs::relative(entry.path(), fs::u8path(top)).u8string();
    found[relative] = entry.is_directory() ? "/" : ReadWholeFile(entry.path().u8string());
  }
  return found;
}

class NodeAsync : public NodeOperations {
 protected:
  // A tree of `files` files in a few folders, `bytes` bytes each.
  void MakeTree(const std::string& top, int files, size_t bytes) {
    for (int i = 0; i < files; ++i) {
      const std::string folder = In(top, "d" + std::to_string(i % 7));
      fs::create_directories(fs::u8path(folder));
      WriteWholeFile(In(folder, "f" + std::to_string(i)), PatternBytes(bytes, i));
    }
  }

  // Calls the method with the callback as its last argument and waits for
  // the callback; the operation object comes back.
  Value RunToTheEnd(const Value& node, const char* method, std::vector<Value> args,
                    RecordingFunction& callback) {
    args.push_back(callback.function());
    const Outcome started = Run(node, method, args);
    EXPECT_TRUE(started.ok) << method << ": " << started.exception;
    if (!started.ok) return Value();
    EXPECT_TRUE(started.value.isObject());
    EXPECT_TRUE(host().pump([&] { return callback.count() > 0; }, WaitMs())) << method;
    return started.value;
  }

  double Number(const Value& op, const char* property) {
    const Outcome got = testhost::Get(op, property);
    return got.ok && got.value.type() == NPVariantType_Double ? got.value.asDouble() : -2;
  }
};

// The work ends as the plain method's would: the same tree copied, the same
// tree gone; the counts have reached the totals, which are known by then.
TEST_F(NodeAsync, CopiesAndRemovesAsThePlainMethodsDo) {
  MakeTree(dir.file("tree"), 40, 3000);
  ASSERT_TRUE(Done(Run(Node(dir.file("tree")), "copyTo", {Node(dir.file("plain"))})));

  RecordingFunction copied;
  const Value copy =
      RunToTheEnd(Node(dir.file("tree")), "copyToAsync", {Node(dir.file("copy"))}, copied);
  EXPECT_EQ(copied.answer(), "null");
  EXPECT_EQ(Contents(dir.file("copy")), Contents(dir.file("plain")));
  EXPECT_EQ(Number(copy, "filesDone"), 40);
  EXPECT_EQ(Number(copy, "filesTotal"), 40);
  EXPECT_EQ(Number(copy, "bytesDone"), Number(copy, "bytesTotal"));

  for (const std::string& path : {In(dir.file("copy"), "d0"), dir.file("copy"), dir.file("missing"),
                                  In(dir.file("plain"), "d1")}) {
    RecordingFunction removed;
    RunToTheEnd(Node(path), "removeAsync", {}, removed);
    EXPECT_EQ(removed.answer(), "null") << path;
    EXPECT_FALSE(PathExists(path)) << path;
  }
  EXPECT_TRUE(PathExists(dir.file("tree")));
}

// The totals are counted before the work starts: known while it runs, and
// what it did when it ends whole.
TEST_F(NodeAsync, TheTotalsAreKnownWhileTheWorkRuns) {
  const int files = 3000;
  MakeTree(dir.file("tree"), files, 100);
  struct Case {
    std::string path;
    const char* method;
    std::vector<Value> targets;
    double folders;  // that a removal counts too
  };
  const Case cases[] = {
      {dir.file("tree"), "copyToAsync", {Node(dir.file("copy"))}, 0},
      {dir.file("copy"), "removeAsync", {}, 7},
  };
  for (const Case& c : cases) {
    RecordingFunction callback;
    std::vector<Value> args = c.targets;
    args.push_back(callback.function());
    const Outcome started = Run(Node(c.path), c.method, args);
    ASSERT_TRUE(started.ok) << started.exception;
    // The sweep holds the driver's calls to one course, which a poll as long
    // as the timing makes it would change.
    const bool poll = !testhost::FaultSweep::On();
    double filesSeen = -1, bytesSeen = -1;
    if (poll) {
      ASSERT_TRUE(host().pump(
          [&] { return callback.count() > 0 || Number(started.value, "filesTotal") != -1; },
          WaitMs()));
      EXPECT_EQ(callback.count(), 0u) << c.method << ": the totals came only at the end";
      filesSeen = Number(started.value, "filesTotal");
      bytesSeen = Number(started.value, "bytesTotal");
    }
    ASSERT_TRUE(host().pump([&] { return callback.count() > 0; }, WaitMs())) << c.method;
    EXPECT_EQ(callback.answer(), "null");
    const double filesDone = Number(started.value, "filesDone");
    const double bytesDone = Number(started.value, "bytesDone");
    EXPECT_EQ(filesDone, files + c.folders) << c.method;
    EXPECT_EQ(Number(started.value, "filesTotal"), filesDone) << c.method;
    EXPECT_EQ(Number(started.value, "bytesTotal"), bytesDone) << c.method;
    if (poll) {
      EXPECT_EQ(filesSeen, filesDone) << c.method;
      EXPECT_EQ(bytesSeen, bytesDone) << c.method;
    }
  }
  EXPECT_FALSE(PathExists(dir.file("copy")));
}

// What the plain methods refuse before they touch anything is refused at
// once, with the same message, and no callback comes.
TEST_F(NodeAsync, TheChecksBeforeTheWorkThrowAsThePlainMethodsDo) {
  WriteWholeFile(dir.file("file"), "file");
  MakeTree(dir.file("tree"), 3, 10);
  const std::string locked = LockedFolder(dir);
  struct Case {
    std::string path;
    const char* method;  // the plain one; "Async" is added
    std::vector<Value> targets;
    std::string message;
  };
  const Case cases[] = {
      {dir.file("file"),
       "copyTo",
       {Value("not a node")},
       "NodeObject::copyTo: Expecting node object as argument"},
      {dir.file("file"), "copyTo", {}, "NodeObject::copyTo: Expecting node object as argument"},
      {dir.file("file"),
       "copyTo",
       {Node(dir.file("tree"))},
       Filled("NodeObject::copyTo: Node %s already exists", dir.file("tree"))},
      {dir.file("tree"),
       "copyTo",
       {Node(In(dir.file("tree"), "inside"))},
       Filled("NodeObject::copyTo: Can not copy %s into itself", dir.file("tree"))},
      {locked,
       "remove",
       {},
       Filled("NodeObject::remove: not enough permissions to remove %s", locked)},
  };
  for (const Case& c : cases) {
    const Value node = Node(c.path);
    EXPECT_TRUE(Refused(Run(node, c.method, c.targets), c.message)) << c.method;
    RecordingFunction callback;
    std::vector<Value> args = c.targets;
    // A missing target leaves the callback where the target would be.
    if (!args.empty()) args.push_back(callback.function());
    const std::string async = std::string(c.method) + "Async";
    EXPECT_TRUE(Refused(Run(node, async.c_str(), args), c.message)) << async;
    host().pump([] { return false; }, 20);
    EXPECT_EQ(callback.count(), 0u) << async;
  }
  EXPECT_FALSE(PathExists(In(dir.file("tree"), "inside")));
  EXPECT_TRUE(PathExists(In(locked, "file.txt")));
  Unlock(locked);

  EXPECT_TRUE(Refused(Run(Node(dir.file("file")), "removeAsync", {Value(5)}),
                      "NodeObject::removeAsync: Callback must be function"));
  EXPECT_TRUE(Refused(
      Run(Node(dir.file("file")), "copyToAsync", {Node(dir.file("new")), Value("callback")}),
      "NodeObject::copyToAsync: Callback must be function"));
  EXPECT_TRUE(PathExists(dir.file("file")));
  EXPECT_FALSE(PathExists(dir.file("new")));
}

// A failure of the walk reaches the callback in the very words the plain
// method raises, and the log has it as it has the plain method's.
TEST_F(NodeAsync, AFailureOfTheWalkReachesTheCallbackInThePlainMethodsWords) {
  const Outcome plain = Run(Node(dir.file("missing")), "copyTo", {Node(dir.file("to plain"))});
  ASSERT_FALSE(plain.ok);
  const std::string plainRecords = TakeRecords();
  RecordingFunction callback;
  RunToTheEnd(Node(dir.file("missing")), "copyToAsync", {Node(dir.file("to async"))}, callback);
  EXPECT_EQ(callback.answer(), plain.exception);
  EXPECT_EQ(callback.answer(),
            Filled("NodeObject::copyTo: Can not open file %s for reading", dir.file("missing")));
  // The log has the message as it has the plain method's.
  const std::string record = " Error: " + plain.exception + "\n";
  EXPECT_NE(plainRecords.find(record), std::string::npos) << plainRecords;
  EXPECT_NE(TakeRecords().find(record), std::string::npos);
}

// A cancel that comes while the walk runs ends it with the cancel message;
// what it copied is whole (no part of a file passes for a copy), what it
// removed is gone and the rest is there. Which entries that is depends on
// how far the walk got.
TEST_F(NodeAsync, ACancelEndsTheWalkWithTheCancelMessage) {
  const int files = 3000;
  MakeTree(dir.file("tree"), files, 100);
  MakeTree(dir.file("doomed"), files, 100);
  const std::map<std::string, std::string> source = Contents(dir.file("tree"));
  struct Case {
    std::string path;
    const char* method;
    std::vector<Value> targets;
    const char* message;
    std::string left;  // the tree whose entries must all be whole
    double counted;    // its files, and for a removal its 7 folders
  };
  const Case cases[] = {
      {dir.file("tree"),
       "copyToAsync",
       {Node(dir.file("copy"))},
       "NodeObject::copyTo: cancelled",
       dir.file("copy"),
       files},
      {dir.file("doomed"),
       "removeAsync",
       {},
       "NodeObject::remove: cancelled",
       dir.file("doomed"),
       files + 7},
  };
  for (const Case& c : cases) {
    RecordingFunction callback;
    std::vector<Value> args = c.targets;
    args.push_back(callback.function());
    const Outcome started = Run(Node(c.path), c.method, args);
    ASSERT_TRUE(started.ok) << started.exception;
    EXPECT_TRUE(testhost::Call(started.value, "cancel").ok);
    ASSERT_TRUE(host().pump([&] { return callback.count() > 0; }, WaitMs())) << c.method;
    EXPECT_EQ(callback.answer(), c.message);
    const double done = Number(started.value, "filesDone");
    EXPECT_LT(done, files) << c.method;
    // Cancelled while it counted, or after: the totals stay what was counted.
    const double total = Number(started.value, "filesTotal");
    EXPECT_TRUE(total == -1 || total == c.counted) << total;
    for (const auto& [name, bytes] : Contents(c.left)) {
      const auto original = source.find(name);
      ASSERT_NE(original, source.end()) << name;
      EXPECT_EQ(bytes, original->second) << name << " is not whole";
    }
  }
  EXPECT_FALSE(Contents(dir.file("doomed")).empty()) << "the removal ran to its end";
}

// Several operations at once, also on one tree, each as the plain method
// would fare against another program that changes the files meanwhile:
// every one calls back once, and the page's end stops those still running.
TEST_F(NodeAsync, OperationsAtOnceOnOneTreeAndThePagesEnd) {
  MakeTree(dir.file("tree"), 300, 500);
  const std::map<std::string, std::string> source = Contents(dir.file("tree"));
  std::vector<RecordingFunction> callbacks(3);
  ASSERT_TRUE(
      Run(Node(dir.file("tree")), "copyToAsync", {Node(dir.file("one")), callbacks[0].function()})
          .ok);
  ASSERT_TRUE(
      Run(Node(dir.file("tree")), "copyToAsync", {Node(dir.file("two")), callbacks[1].function()})
          .ok);
  ASSERT_TRUE(Run(Node(dir.file("one")), "removeAsync", {callbacks[2].function()}).ok);
  ASSERT_TRUE(host().pump(
      [&] {
        for (const RecordingFunction& c : callbacks)
          if (c.count() == 0) return false;
        return true;
      },
      WaitMs()));
  for (const RecordingFunction& c : callbacks) EXPECT_EQ(c.count(), 1u);
  EXPECT_EQ(callbacks[1].answer(), "null");
  EXPECT_EQ(Contents(dir.file("two")), source);
  for (const auto& [name, bytes] : Contents(dir.file("one"))) {
    const auto original = source.find(name);
    ASSERT_NE(original, source.end()) << name;
    EXPECT_EQ(bytes, original->second) << name;
  }

  RecordingFunction never;
  ASSERT_TRUE(
      Run(Node(dir.file("tree")), "copyToAsync", {Node(dir.file("three")), never.function()}).ok);
  EXPECT_EQ(instance->destroy(), NPERR_NO_ERROR);
  host().pump([] { return false; }, 50);
  EXPECT_EQ(never.count(), 0u);
  for (const auto& [name, bytes] : Contents(dir.file("three"))) {
    const auto original = source.find(name);
    ASSERT_NE(original, source.end()) << name;
    EXPECT_EQ(bytes, original->second) << name;
  }
}

}  // namespace
}  // namespace nodes_test
