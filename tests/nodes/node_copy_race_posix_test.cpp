// Another process that may write into the new tree waits for a folder of the
// copy to appear and swaps it for a link to a folder of its choice. A copy
// that made its entries by path would follow the link and overwrite what it
// finds there; made relative to the folder it made, it never leaves its tree.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

constexpr int kFiles = 400;

class CopyRace : public NodeOperations {
 protected:
  void SetUp() override {
    NodeOperations::SetUp();
    fs::create_directories(dir.file("src/a"));
    fs::create_directories(victim());
    for (int i = 0; i < kFiles; ++i) {
      WriteWholeFile(dir.file("src/a/f") + std::to_string(i), "source bytes");
      WriteWholeFile(victim() + "/f" + std::to_string(i), "victim's own");
    }
  }
  std::string victim() const { return dir.file("victim"); }
};

TEST_F(CopyRace, AFolderOfTheNewTreeSwappedForALinkLeadsNowhere) {
  const Value source = Node(dir.file("src"));
  for (int round = 0; round < 40; ++round) {
    const std::string target = dir.file("dst");
    const std::string a = target + "/a", held = target + "/a-held";
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      struct stat status = {};
      while (!stop) {
        if (lstat(a.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
            rename(a.c_str(), held.c_str()) == 0) {
          symlink(victim().c_str(), a.c_str());
          return;
        }
      }
    });
    Run(source, "copyTo", {Node(target)});  // may fail: the tree changed under it
    stop = true;
    swapper.join();
    for (int i = 0; i < kFiles; ++i) {
      ASSERT_EQ(ReadWholeFile(victim() + "/f" + std::to_string(i)), "victim's own")
          << "round " << round << ", file " << i;
    }
    fs::remove_all(target);
  }
}

}  // namespace
}  // namespace nodes_test
