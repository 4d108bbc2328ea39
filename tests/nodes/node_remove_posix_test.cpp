// What the Linux and macOS removal must also get right: links removed as
// links wherever they are, the owner's write bit, a file that cannot go,
// a tree deeper than any path, and a directory swapped for a link while the
// removal runs.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/nodes/deep_tree.h"
#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

class PosixRemove : public NodeOperations {
 protected:
  // A folder beside the tree that the tree's links point to; it must come
  // out of every removal whole.
  void SetUp() override {
    NodeOperations::SetUp();
    fs::create_directories(outside() + "/inner");
    WriteWholeFile(outside() + "/keep", "keep");
    WriteWholeFile(outside() + "/inner/keep", "keep");
  }
  std::string outside() const { return dir.file("outside"); }
  void ExpectOutsideWhole() {
    EXPECT_EQ(ReadWholeFile(outside() + "/keep"), "keep");
    EXPECT_EQ(ReadWholeFile(outside() + "/inner/keep"), "keep");
  }
  Outcome Remove(const std::string& path) { return Run(Node(path), "remove"); }
};

TEST_F(PosixRemove, LinksInsideATreeGoAsLinks) {
  fs::create_directories(dir.file("tree/sub"));
  fs::create_directory_symlink(outside(), dir.file("tree/to-folder"));
  fs::create_directory_symlink(outside() + "/inner", dir.file("tree/sub/to-inner"));
  fs::create_symlink(outside() + "/keep", dir.file("tree/to-file"));
  fs::create_symlink("no-such-target", dir.file("tree/dangling"));
  EXPECT_TRUE(Done(Remove(dir.file("tree"))));
  EXPECT_FALSE(PathExists(dir.file("tree")));
  ExpectOutsideWhole();
}

TEST_F(PosixRemove, ANodeThatIsALinkLosesOnlyTheLink) {
  fs::create_directory_symlink(outside(), dir.file("to-folder"));
  fs::create_symlink(outside() + "/keep", dir.file("to-file"));
  // The name is taken even when nothing is behind it: script asked for it to go.
  fs::create_symlink("no-such-target", dir.file("dangling"));
  for (const char* name : {"to-folder", "to-file", "dangling"}) {
    EXPECT_TRUE(Done(Remove(dir.file(name)))) << name;
    EXPECT_FALSE(PathExists(dir.file(name))) << name;
  }
  EXPECT_FALSE(PathExists(dir.file("no-such-target")));
  ExpectOutsideWhole();
}

// The owner's write bit decides, whoever runs the browser.
TEST_F(PosixRemove, AClearedOwnerWriteBitRefuses) {
  WriteWholeFile(dir.file("locked.txt"), "locked");
  fs::create_directories(dir.file("locked/inside"));
  for (const char* name : {"locked.txt", "locked"}) {
    fs::permissions(dir.file(name), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(
        Refused(Remove(dir.file(name)),
                Filled("NodeObject::remove: not enough permissions to remove %s", dir.file(name))))
        << name;
    EXPECT_TRUE(PathExists(dir.file(name))) << name;
  }
  EXPECT_TRUE(PathExists(dir.file("locked/inside")));
}

// Within the folder that holds the entry that cannot go, everything else
// goes; that folder then stays, and the removal stops there: the entries of
// the folders above it that come after it in listing order stay too.
TEST_F(PosixRemove, WhatCannotGoStopsTheRemovalWhereTheListingMetIt) {
  fs::create_directories(dir.file("tree/stuck/deeper"));
  fs::create_directories(dir.file("tree/free/deeper"));
  WriteWholeFile(dir.file("tree/stuck/file"), "stuck");
  WriteWholeFile(dir.file("tree/free/deeper/file"), "free");
  WriteWholeFile(dir.file("tree/top"), "top");
  // The superuser deletes from any folder, but not an immutable file.
  const bool superuser = geteuid() == 0;
  const int stuck = open(dir.file("tree/stuck/file").c_str(), O_RDONLY);
  // The kernel reads and writes an int, but the request's size says long, and
  // valgrind checks that many bytes: the padding keeps them all defined.
  struct Flags {
    int value;
    int padding;
  };
  Flags flags = {};
  if (superuser) {
    ASSERT_EQ(ioctl(stuck, FS_IOC_GETFLAGS, &flags.value), 0);
    const Flags immutable = {flags.value | FS_IMMUTABLE_FL, 0};
    if (ioctl(stuck, FS_IOC_SETFLAGS, &immutable.value) != 0) {
      close(stuck);
      GTEST_SKIP() << "this file system keeps no immutable flag";
    }
  } else {
    fs::permissions(dir.file("tree/stuck"), fs::perms::owner_write, fs::perm_options::remove);
  }
  std::vector<std::string> order;
  for (const auto& entry : fs::directory_iterator(dir.file("tree")))
    order.push_back(entry.path().filename().string());
  const Outcome removed = Remove(dir.file("tree"));
  if (superuser) {
    ioctl(stuck, FS_IOC_SETFLAGS, &flags.value);
  } else {
    fs::permissions(dir.file("tree/stuck"), fs::perms::owner_write, fs::perm_options::add);
  }
  close(stuck);
  EXPECT_TRUE(
      Refused(removed, Filled("NodeObject::remove: could not remove %s", dir.file("tree"))));
  EXPECT_EQ(ReadWholeFile(dir.file("tree/stuck/file")), "stuck");
  EXPECT_FALSE(PathExists(dir.file("tree/stuck/deeper")));
  bool after = false;
  for (const std::string& name : order) {
    after = after || name == "stuck";
    EXPECT_EQ(PathExists(dir.file("tree/" + name)), after) << name;
  }
  if (PathExists(dir.file("tree/free"))) {
    EXPECT_EQ(ReadWholeFile(dir.file("tree/free/deeper/file")), "free");
  }
}

TEST_F(PosixRemove, ATreeDeeperThanAnyPathGoesWhole) {
  ASSERT_TRUE(MakeDeepTree(dir.file("deep"), kDeeperThanAnyPath));
  EXPECT_TRUE(Done(Remove(dir.file("deep"))));
  EXPECT_FALSE(PathExists(dir.file("deep")));
}

// Another thread keeps swapping a folder inside the tree for a link to the
// outside folder and back. A removal that looked names up again would follow
// the link and empty the outside folder.
TEST_F(PosixRemove, AFolderSwappedForALinkMidwayIsRemovedAsTheLink) {
  for (int round = 0; round < 60; ++round) {
    const std::string tree = dir.file("tree");
    for (const char* folder : {"a", "a/b", "c"}) fs::create_directories(tree + "/" + folder);
    for (int i = 0; i < 40; ++i) {
      WriteWholeFile(tree + "/a/f" + std::to_string(i), "x");
      WriteWholeFile(tree + "/a/b/f" + std::to_string(i), "x");
      WriteWholeFile(tree + "/c/f" + std::to_string(i), "x");
      WriteWholeFile(outside() + "/inner/f" + std::to_string(i), "x");
    }
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      const std::string a = tree + "/a", held = tree + "/a-held";
      while (!stop) {
        if (rename(a.c_str(), held.c_str()) == 0) {
          symlink(outside().c_str(), a.c_str());
          std::this_thread::yield();
          unlink(a.c_str());
          rename(held.c_str(), a.c_str());
        }
      }
    });
    Remove(tree);  // may fail: the tree kept changing under it
    stop = true;
    swapper.join();
    ExpectOutsideWhole();
    for (int i = 0; i < 40; ++i)
      ASSERT_TRUE(PathExists(outside() + "/inner/f" + std::to_string(i))) << "round " << round;
    fs::remove_all(tree);
  }
}

}  // namespace
}  // namespace nodes_test
