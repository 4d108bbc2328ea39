// A node's copyTo and remove on a tree of folders and files: a copy from a
// memory file system to disk (bytes moved), a copy within one file system
// (where the plug-in makes hard links), and a removal on disk and in memory.
// The first baseline of each is the least that the system's calls allow, made
// in this process on a tree listed beforehand (a sendfile loop, a linkat
// loop, a getdents64 + unlinkat walk); `cp -r`, `cp -al` and `rm -rf` follow
// as second baselines, timed as their whole call, as the plug-in's method is.
// The last cases time the tree core itself: with an observer against without,
// the cost of the hook that a copy in the background reports through, and a
// background-style copy and removal that count the tree first against the
// same without the count, the cost of knowing the totals from the start.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/baseline_system.h"
#include "bench/cases.h"
#include "nodes/tree/tree_copy.h"
#include "nodes/tree/tree_count.h"
#include "nodes/tree/tree_removal.h"
#include "testhost/script.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

struct TreeShape {
  int topFolders;  // each with `subFolders` inside: topFolders * (1 + subFolders) folders
  int subFolders;
  int filesPerFolder;
  size_t meanFileSize;  // sizes spread evenly from 0 to twice this
};

// 1,000 folders, 10,000 files, about 200 MiB; the quick run a hundredth.
TreeShape Shape(bool quick) {
  return quick ? TreeShape{2, 4, 10, 20000} : TreeShape{100, 9, 10, 20000};
}

struct TreeSize {
  size_t folders = 0, files = 0, bytes = 0;
};

// The n-th file's size: spread over the range, the same in every run.
size_t FileSize(size_t n, const TreeShape& shape) {
  return (n * 7919) % (2 * shape.meanFileSize + 1);
}

size_t TreeBytes(const TreeShape& shape) {
  const size_t files = static_cast<size_t>(shape.topFolders) * (1 + shape.subFolders) *
                       static_cast<size_t>(shape.filesPerFolder);
  size_t bytes = 0;
  for (size_t n = 0; n < files; ++n) bytes += FileSize(n, shape);
  return bytes;
}

void MakeFolder(const std::string& path, const TreeShape& shape, TreeSize* size) {
  fs::create_directories(path);
  ++size->folders;
  const std::string block(2 * shape.meanFileSize + 1, 'x');
  char name[32];
  for (int i = 0; i < shape.filesPerFolder; ++i) {
    const size_t bytes = FileSize(size->files, shape);
    std::snprintf(name, sizeof name, "file-%02d.bin", i);
    WriteWholeFile(path + "/" + name, block.data(), bytes, false);
    ++size->files;
    size->bytes += bytes;
  }
}

// The tree below `top`, which is made too but not counted.
TreeSize MakeTree(const std::string& top, const TreeShape& shape) {
  TreeSize size;
  char name[32];
  for (int t = 0; t < shape.topFolders; ++t) {
    std::snprintf(name, sizeof name, "/folder-%03d", t);
    const std::string folder = top + name;
    MakeFolder(folder, shape, &size);
    for (int s = 0; s < shape.subFolders; ++s) {
      std::snprintf(name, sizeof name, "/sub-%d", s);
      MakeFolder(folder + name, shape, &size);
    }
  }
  return size;
}

TreeSize Measure(const std::string& top) {
  TreeSize size;
  std::error_code error;
  for (fs::recursive_directory_iterator it(top, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory()) {
      ++size.folders;
    } else {
      ++size.files;
      size.bytes += it->file_size();
    }
  }
  return size;
}

bool Same(const TreeSize& a, const TreeSize& b) {
  return a.folders == b.folders && a.files == b.files && a.bytes == b.bytes;
}

struct TreeState {
  testhost::Value root;
  std::string source, target;
  testhost::Value sourceNode, targetNode;
  TreeSize made;  // the tree below source, without source itself
  ListedTree listed;
};

bool NodeCall(const testhost::Value& node, const char* method, const testhost::Value* argument) {
  NPVariant result;
  NPVariant variant = {};
  if (argument) variant = argument->variant();
  const bool ok =
      InvokeMethod(node, method, argument ? &variant : nullptr, argument ? 1 : 0, &result);
  ReleaseResult(&result);
  return ok;
}

testhost::Value OpenNode(const testhost::Value& root, const std::string& path) {
  const testhost::Outcome node = testhost::Call(root, "openNode", {testhost::Value(path)});
  return node.ok ? node.value : testhost::Value();
}

void RemoveAll(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
}

// The run's own names outside its scratch folder, so that two runs at once
// keep apart.
std::string RunName(const Context& ctx) { return fs::path(ctx.dir).filename().string(); }

using Baseline = std::function<bool(const TreeState&)>;

Baseline Tool(std::vector<std::string> tool) {
  return [tool](const TreeState& state) {
    std::vector<std::string> call = tool;
    call.push_back(state.source);
    call.push_back(state.target);
    return RunTool(call);
  };
}

bool NodeCopy(const TreeState& state) {
  return NodeCall(state.sourceNode, "copyTo", &state.targetNode);
}

// A copy from `source` (made once) to `target` (gone before every sample):
// the plug-in's copyTo unless another side is given.
Case CopyCase(const Context& ctx, std::string name, const std::string& sourceTop, Baseline baseline,
              Baseline plugin = NodeCopy) {
  auto state = std::make_shared<TreeState>();
  state->root = ctx.root;
  state->source = sourceTop + "/" + RunName(ctx) + "-tree";
  state->target = ctx.dir + "/tree-copy";
  const TreeShape shape = Shape(ctx.quick);
  Case c;
  c.name = std::move(name);
  c.units = static_cast<double>(TreeBytes(shape));
  c.unit = "B";
  c.rounds = 5;
  c.setup = [state, shape] {
    RemoveAll(state->source);
    state->made = MakeTree(state->source, shape);
    state->listed = ListTree(state->source);
    state->sourceNode = OpenNode(state->root, state->source);
    state->targetNode = OpenNode(state->root, state->target);
  };
  c.prepare = [state] {
    RemoveAll(state->target);
    FlushFileSystems();
  };
  c.plugin = [state, plugin] { return plugin(*state); };
  c.baseline = [state, baseline] { return baseline(*state); };
  c.finish = [state] {
    TreeSize copied = Measure(state->target);
    return Same(copied, state->made);
  };
  c.cleanup = [state] {
    RemoveAll(state->target);
    RemoveAll(state->source);
  };
  return c;
}

// Told of every entry and every few MiB, as a progress display would be, and
// never stopping the copy.
class CountingObserver : public TreeObserver {
 public:
  bool Continue(const TreeProgress& done) override {
    m_last = done;
    return true;
  }

 private:
  TreeProgress m_last;
};

// The tree core's copy with an observer against the same copy without.
Case ObserverCase(const Context& ctx, const std::string& memory) {
  return CopyCase(
      ctx, "tree core copy, memory to disk, with an observer against without", memory,
      [](const TreeState& state) { return !CopyTree(state.source, state.target); },
      [](const TreeState& state) {
        CountingObserver observer;
        return !CopyTree(state.source, state.target, &observer);
      });
}

// A copy in the background as the plug-in runs it, told of its progress,
// with the count first or without.
Baseline BackgroundCopy(bool countFirst) {
  return [countFirst](const TreeState& state) {
    CountingObserver observer;
    if (countFirst && !CountCopy(state.source, state.target, &observer)) return false;
    return !CopyTree(state.source, state.target, &observer);
  };
}

Case CountedCopyCase(const Context& ctx, std::string name, const std::string& sourceTop) {
  return CopyCase(ctx, std::move(name), sourceTop, BackgroundCopy(false), BackgroundCopy(true));
}

using Removal = std::function<bool(const TreeState&)>;

bool NodeRemove(const TreeState& state) { return NodeCall(state.targetNode, "remove", nullptr); }

Removal BackgroundRemoval(bool countFirst) {
  return [countFirst](const TreeState& state) {
    CountingObserver observer;
    if (countFirst && !CountRemoval(state.target, &observer)) return false;
    return !RemoveTree(state.target, &observer);
  };
}

// A removal of a tree in `place`, made anew (untimed) before every sample:
// remove() unless another side is given.
Case RemoveCase(const Context& ctx, std::string name, const std::string& memory,
                const std::string& place, Removal baseline, Removal plugin = NodeRemove) {
  auto state = std::make_shared<TreeState>();
  state->root = ctx.root;
  state->source = memory + "/" + RunName(ctx) + "-template";
  state->target = place + "/" + RunName(ctx) + "-removal";
  const TreeShape shape = Shape(ctx.quick);
  Case c;
  c.name = std::move(name);
  c.units =
      static_cast<double>(shape.topFolders) * (1 + shape.subFolders) * (shape.filesPerFolder + 1);
  c.unit = "entries";
  c.rounds = 5;
  c.setup = [state, shape] {
    RemoveAll(state->source);
    state->made = MakeTree(state->source, shape);
    state->targetNode = OpenNode(state->root, state->target);
  };
  c.prepare = [state] {
    RemoveAll(state->target);
    RunTool({"cp", "-r", state->source, state->target});
    FlushFileSystems();
  };
  c.plugin = [state, plugin] { return plugin(*state); };
  c.baseline = [state, baseline] { return baseline(*state); };
  c.finish = [state] { return !fs::exists(fs::symlink_status(state->target)); };
  c.cleanup = [state] {
    RemoveAll(state->target);
    RemoveAll(state->source);
  };
  return c;
}

}  // namespace

void AddCopyRemoveCases(Cases& cases, const Context& ctx) {
  const std::string memory = MemoryFolder();
  // The baselines are the POSIX tools; without them there is nothing to
  // measure against.
  if (memory.empty() || !RunTool({"true"})) return;
  const Baseline bytes = [](const TreeState& state) {
    return CopyListedBytes(state.source, state.target, state.listed);
  };
  const Baseline links = [](const TreeState& state) {
    return LinkListed(state.source, state.target, state.listed);
  };
  cases.push_back(CopyCase(ctx, "copyTo a tree, memory to disk, against a listed sendfile loop",
                           memory, bytes));
  cases.push_back(
      CopyCase(ctx, "copyTo a tree, memory to disk, against cp -r", memory, Tool({"cp", "-r"})));
  cases.push_back(
      CopyCase(ctx, "copyTo a tree within one disk, against a listed linkat loop", ctx.dir, links));
  cases.push_back(
      CopyCase(ctx, "copyTo a tree within one disk, against cp -r", ctx.dir, Tool({"cp", "-r"})));
  cases.push_back(
      CopyCase(ctx, "copyTo a tree within one disk, against cp -al", ctx.dir, Tool({"cp", "-al"})));
  // On disk the time goes mostly to the file system's journal; in memory it
  // shows what each removal costs in calls.
  const Removal walk = [](const TreeState& state) { return RemoveByWalk(state.target); };
  const Removal rm = [](const TreeState& state) { return RunTool({"rm", "-rf", state.target}); };
  cases.push_back(RemoveCase(ctx, "remove() a tree on disk, against a getdents64 + unlinkat walk",
                             memory, ctx.dir, walk));
  cases.push_back(RemoveCase(ctx, "remove() a tree on disk, against rm -rf", memory, ctx.dir, rm));
  cases.push_back(RemoveCase(ctx, "remove() a tree in memory, against a getdents64 + unlinkat walk",
                             memory, memory, walk));
  cases.push_back(RemoveCase(ctx, "remove() a tree in memory, against rm -rf", memory, memory, rm));
  cases.push_back(ObserverCase(ctx, memory));
  cases.push_back(CountedCopyCase(
      ctx, "tree core copy, memory to disk, counted first against not counted", memory));
  cases.push_back(CountedCopyCase(
      ctx, "tree core copy within one disk, counted first against not counted", ctx.dir));
  cases.push_back(RemoveCase(ctx, "tree core removal on disk, counted first against not counted",
                             memory, ctx.dir, BackgroundRemoval(false), BackgroundRemoval(true)));
  cases.push_back(RemoveCase(ctx, "tree core removal in memory, counted first against not counted",
                             memory, memory, BackgroundRemoval(false), BackgroundRemoval(true)));
}

}  // namespace bench
