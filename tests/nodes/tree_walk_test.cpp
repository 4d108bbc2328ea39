// The tree core on its own, without a browser: the type of an entry that the
// listing left untyped, what a walk reports when it fails, and the observer
// that sees its progress and may stop it.
#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "nodes/tree/entry_type.h"
#include "nodes/tree/tree_copy.h"
#include "nodes/tree/tree_count.h"
#include "nodes/tree/tree_removal.h"
#include "platform/file_copy.h"
#include "tests/support/system_codes.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The codes each system gives where a walk fails on what is not there, or on
// a file where it wants a folder.
#if defined(_WIN32)
const std::vector<int> kMissing = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND};
const std::vector<int> kNoFolder = {ERROR_DIRECTORY};
#else
const std::vector<int> kMissing = {ENOENT};
const std::vector<int> kNoFolder = {ENOTDIR};
#endif
using testsupport::In;
using testsupport::IsOneOf;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::TempDir;
using testsupport::WriteWholeFile;

TEST(KnownType, AnUntypedEntryIsAskedAndATypedOneIsTaken) {
  TempDir dir;
  fs::create_directory(fs::u8path(dir.file("sub")));
  WriteWholeFile(dir.file("file"), "file");
  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  struct Case {
    DirectoryEntry entry;
    EntryType known;
  };
  const Case cases[] = {
      // An untyped folder taken for a file would be unlinked (which fails)
      // instead of emptied.
      {{"sub", EntryType::Unknown}, EntryType::Directory},
      {{"file", EntryType::Unknown}, EntryType::File},
      {{"gone", EntryType::Unknown}, EntryType::File},
      {{"sub", EntryType::File}, EntryType::File},
      {{"file", EntryType::Link}, EntryType::Link},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KnownType(directory, c.entry), c.known) << c.entry.name;
  }
}

TEST(RemoveTree, AnswersWhetherTheFolderIsGoneAndWhyNot) {
  TempDir dir;
  fs::create_directories(fs::u8path(In(dir.file("tree"), "sub")));
  WriteWholeFile(dir.file("file"), "file");
  EXPECT_FALSE(RemoveTree(dir.file("tree")));
  EXPECT_FALSE(PathExists(dir.file("tree")));
  struct Case {
    std::string path;
    const std::vector<int>& codes;
  };
  const Case cases[] = {{dir.file("tree"), kMissing}, {dir.file("file"), kNoFolder}};
  for (const Case& c : cases) {
    const TreeResult failure = RemoveTree(c.path);
    ASSERT_TRUE(failure) << c.path;
    EXPECT_EQ(failure->fault, TreeFault::ListDirectory) << c.path;
    EXPECT_EQ(failure->path, c.path);
    EXPECT_TRUE(IsOneOf(failure->error, c.codes)) << c.path;
  }
  EXPECT_TRUE(PathExists(dir.file("file")));
}

TEST(CopyTree, NamesTheFaultTheEntryAndTheSystemsReason) {
  TempDir dir;
  const std::string tree = dir.file("tree");
  fs::create_directories(fs::u8path(In(tree, "sub")));
  WriteWholeFile(In(In(tree, "sub"), "f"), "f");
  const std::vector<int> none = {0};  // no call failed: the walk refused it
  struct Case {
    std::string source, target;
    TreeFault fault;
    std::string path;
    const std::vector<int>& codes;
  };
  const Case cases[] = {
      {dir.file("missing"), dir.file("copy"), TreeFault::OpenSource, dir.file("missing"), kMissing},
      {tree, In(In(tree, "sub"), "copy"), TreeFault::IntoItself, tree, none},
      {tree, In(dir.file("no-such-folder"), "copy"), TreeFault::MakeDirectory,
       In(dir.file("no-such-folder"), "copy"), kMissing},
  };
  for (const Case& c : cases) {
    const TreeResult failure = CopyTree(c.source, c.target);
    ASSERT_TRUE(failure) << c.target;
    EXPECT_EQ(failure->fault, c.fault) << c.target;
    EXPECT_EQ(failure->path, c.path);
    // The call that failed tells, not one made after it.
    EXPECT_TRUE(IsOneOf(failure->error, c.codes)) << c.target;
  }
  EXPECT_FALSE(CopyTree(tree, dir.file("copy")));
  EXPECT_EQ(ReadWholeFile(In(In(dir.file("copy"), "sub"), "f")), "f");
}

// Counts what it is told and stops the walk at the call it was given.
class StoppingObserver : public TreeObserver {
 public:
  explicit StoppingObserver(size_t stopAt) : m_stopAt(stopAt) {}
  bool Continue(const TreeProgress& done) override {
    seen.push_back(done);
    return seen.size() < m_stopAt;
  }
  std::vector<TreeProgress> seen;

 private:
  size_t m_stopAt;
};

// Inside a tree that the copy made, a name that someone else took first is
// theirs: the copy fails on it and leaves it as it was. The observer, called
// between entries, plays that someone.
class Squatter : public TreeObserver {
 public:
  Squatter(std::string folder, std::string file) : m_folder(folder), m_file(file) {}
  bool Continue(const TreeProgress&) override {
    if (!m_done && PathExists(m_folder)) {
      WriteWholeFile(m_file, "someone else's");
      m_done = true;
    }
    return true;
  }

 private:
  std::string m_folder, m_file;
  bool m_done = false;
};

TEST(CopyTree, AnEntryThatSomeoneElseMadeInTheNewTreeFailsTheCopy) {
  TempDir dir;
  const std::string sub = In(dir.file("tree"), "sub");
  fs::create_directories(fs::u8path(In(sub, "deeper")));
  WriteWholeFile(In(sub, "f"), "source bytes");
  const std::string copied = In(dir.file("copy"), "sub");
  struct Case {
    std::string taken;
    TreeFault fault;
  };
  const Case cases[] = {{In(copied, "f"), TreeFault::WriteTarget},
                        {In(copied, "deeper"), TreeFault::MakeDirectory}};
  for (const Case& c : cases) {
    Squatter squatter(copied, c.taken);
    const TreeResult failure = CopyTree(dir.file("tree"), dir.file("copy"), &squatter);
    ASSERT_TRUE(failure) << c.taken;
    EXPECT_EQ(failure->fault, c.fault);
    EXPECT_EQ(failure->path, c.taken);
    EXPECT_TRUE(NameIsTaken(failure->error)) << failure->error.message();
    EXPECT_EQ(ReadWholeFile(c.taken), "someone else's");
    EXPECT_EQ(ReadWholeFile(In(sub, "f")), "source bytes");
    fs::remove_all(fs::u8path(dir.file("copy")));
  }
}

// Where the bytes of a copy into `dir` must be moved: Windows always copies
// them; elsewhere a memory file system, on which no link to `dir` is made.
std::string BytesSource(const TempDir& dir) {
#if defined(_WIN32)
  return dir.file("tree");
#else
  const fs::path memory = "/dev/shm";
  std::error_code error;
  if (!fs::is_directory(memory, error)) return std::string();
  const std::string source = memory.string() + "/corvane-tree-" + std::to_string(getpid());
  fs::remove_all(source, error);
  fs::create_directories(source);
  struct stat a = {}, b = {};
  if (stat(source.c_str(), &a) != 0 || stat(dir.path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
    return std::string();
  return source;
#endif
}

// A tree of ten small files and one large one, copied with an observer that
// never stops it, then stopped at each point it was told of.
TEST(TreeObserver, SeesEveryEntryAndTheLargeFileGrowAndCanStopAnywhere) {
  TempDir dir;
  const std::string tree = BytesSource(dir);
  if (tree.empty()) GTEST_SKIP() << "no second file system for the test";
  struct RemoveAfter {
    std::string path;
    ~RemoveAfter() { fs::remove_all(fs::u8path(path)); }
  } removeAfter{tree};
  fs::create_directories(fs::u8path(tree));
  for (int i = 0; i < 10; ++i) WriteWholeFile(In(tree, "f" + std::to_string(i)), "12345");
  const size_t large = 3 * ByteCopier::kProgressStep + 11;
  WriteWholeFile(In(tree, "large"), std::string(large, 'x'));

  StoppingObserver whole(SIZE_MAX);
  ASSERT_FALSE(CopyTree(tree, dir.file("copy"), &whole));
  ASSERT_FALSE(whole.seen.empty());
  EXPECT_EQ(whole.seen.back().files, 11u);
  EXPECT_EQ(whole.seen.back().bytes, 50u + large);
  // Between entries and within the large file: never more than a step apart.
  std::uint64_t before = 0;
  for (const TreeProgress& done : whole.seen) {
    EXPECT_GE(done.bytes, before);
    EXPECT_LE(done.bytes - before, ByteCopier::kProgressStep);
    before = done.bytes;
  }

  for (size_t stopAt = 1; stopAt <= whole.seen.size(); ++stopAt) {
    const std::string copy = dir.file("stopped" + std::to_string(stopAt));
    StoppingObserver stopping(stopAt);
    const TreeResult failure = CopyTree(tree, copy, &stopping);
    ASSERT_TRUE(failure) << stopAt;
    EXPECT_EQ(failure->fault, TreeFault::Cancelled);
    // What was copied is whole; a file under way is gone.
    for (const auto& entry : fs::directory_iterator(fs::u8path(copy))) {
      const std::string name = entry.path().filename().u8string();
      EXPECT_EQ(ReadWholeFile(entry.path().u8string()), ReadWholeFile(In(tree, name)))
          << stopAt << " " << name;
    }
  }

  StoppingObserver removal(4);
  const TreeResult stopped = RemoveTree(dir.file("copy"), &removal);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->fault, TreeFault::Cancelled);
  EXPECT_EQ(removal.seen.back().files, 3u);
  EXPECT_TRUE(PathExists(dir.file("copy")));
}

// Keeps the counts the walk ended with.
class EndObserver : public TreeObserver {
 public:
  bool Continue(const TreeProgress&) override { return true; }
  void Ended(const TreeProgress& done) override { ended = done; }
  TreeProgress ended;
};

// Files of several sizes, a link (POSIX), a nested folder and an empty one.
void MakeCountedTree(const std::string& top) {
  fs::create_directories(fs::u8path(In(In(top, "sub"), "deeper")));
  fs::create_directories(fs::u8path(In(top, "empty")));
  WriteWholeFile(In(top, "a"), "12345");
  WriteWholeFile(In(top, "nothing"), "");
  WriteWholeFile(In(In(top, "sub"), "b"), std::string(70000, 'b'));
  WriteWholeFile(In(In(In(top, "sub"), "deeper"), "c"), "c");
#if !defined(_WIN32)
  fs::create_symlink("a", In(top, "link"));
  fs::create_symlink("../nowhere", In(In(top, "sub"), "dangling"));
#endif
}

// The count before the work is what the walk then reports as done: a copy
// within one file system (links, no bytes, where the system makes them),
// one across two (bytes), a single file, and the removal of each copy.
TEST(CountCopy, IsWhatTheWalkThenReportsAsDone) {
  TempDir dir;
  const std::string within = dir.file("tree");
  MakeCountedTree(within);
  const std::string across = BytesSource(dir);
  struct RemoveAfter {
    std::string path;
    ~RemoveAfter() {
      if (!path.empty()) fs::remove_all(fs::u8path(path));
    }
  } removeAfter{across};
  if (!across.empty() && across != within) MakeCountedTree(across);
  struct Case {
    std::string source, target;
  };
  std::vector<Case> cases = {{within, dir.file("within")},
                             {In(In(within, "sub"), "b"), dir.file("single")}};
  if (!across.empty()) {
    cases.push_back({across, dir.file("across")});
    cases.push_back({In(In(across, "sub"), "b"), dir.file("single across")});
  }
  for (const Case& c : cases) {
    const std::optional<TreeProgress> counted = CountCopy(c.source, c.target);
    ASSERT_TRUE(counted) << c.source;
    EndObserver walk;
    ASSERT_FALSE(CopyTree(c.source, c.target, &walk)) << c.source;
    EXPECT_EQ(counted->files, walk.ended.files) << c.target;
    EXPECT_EQ(counted->bytes, walk.ended.bytes) << c.target;
  }

  const std::vector<std::string> removed = {dir.file("within"), within};
  for (const std::string& path : removed) {
    const std::optional<TreeProgress> counted = CountRemoval(path);
    ASSERT_TRUE(counted) << path;
    EndObserver walk;
    ASSERT_FALSE(RemoveTree(path, &walk)) << path;
    EXPECT_EQ(counted->files, walk.ended.files) << path;
    EXPECT_EQ(counted->bytes, 0u) << path;
    EXPECT_FALSE(PathExists(path)) << path;
  }
}

// The count honours the observer's stop, and a tree it cannot walk gives no
// count.
TEST(CountCopy, StopsWhenAskedAndCountsNoMissingTree) {
  TempDir dir;
  MakeCountedTree(dir.file("tree"));
  for (size_t stopAt = 1; stopAt <= 3; ++stopAt) {
    StoppingObserver copy(stopAt), removal(stopAt);
    EXPECT_FALSE(CountCopy(dir.file("tree"), dir.file("copy"), &copy)) << stopAt;
    EXPECT_EQ(copy.seen.size(), stopAt);
    EXPECT_FALSE(CountRemoval(dir.file("tree"), &removal)) << stopAt;
    EXPECT_EQ(removal.seen.size(), stopAt);
  }
  EXPECT_FALSE(CountCopy(dir.file("missing"), dir.file("copy")));
  EXPECT_FALSE(CountRemoval(dir.file("missing")));
  EXPECT_FALSE(PathExists(dir.file("copy")));
  EXPECT_TRUE(PathExists(dir.file("tree")));
}

}  // namespace
