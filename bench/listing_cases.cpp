// The directory listing: getNodesInDir over a large folder with every node's
// path read as script reads it, against a listing with a status call per
// entry; then its two halves apart: the call alone against the system's
// listing and the paths, and the iterator's next() with the path read against
// a copy of each path into a fresh block, as script's string needs one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/baseline_system.h"
#include "bench/cases.h"
#include "testhost/script.h"

namespace bench {

namespace {

struct ListingState {
  testhost::Value root;
  std::string dir;
  testhost::Value node;
  size_t listed = 0;
  testhost::Value iterator;        // made untimed, for the case of next() alone
  std::vector<std::string> paths;  // the baseline's own listing
};

// Empty files: what is timed is the listing, not the files' content.
void MakeEntries(const std::string& dir, size_t entries) {
  std::filesystem::create_directory(dir);
  char name[32];
  for (size_t i = 0; i < entries; ++i) {
    std::snprintf(name, sizeof name, "entry-%06zu.txt", i);
    WriteWholeFile((std::filesystem::path(dir) / name).string(), "", 0, false);
  }
}

// The iterator that getNodesInDir gives for the node, or an empty value.
testhost::Value ListNodes(const testhost::Value& root, const testhost::Value& node) {
  NPVariant iteratorResult;
  const NPVariant argument = node.variant();
  if (!InvokeMethod(root, "getNodesInDir", &argument, 1, &iteratorResult)) return {};
  if (iteratorResult.type != NPVariantType_Object) return {};
  // The results' references are taken over, not copied: the browser's side
  // of the loop does no more than a page's script would.
  return testhost::Value::TakeReference(iteratorResult.value.objectValue);
}

// Every node the iterator hands out, each with its path read; the count of
// paths read, or SIZE_MAX when a call failed.
size_t DrainPaths(const testhost::Value& iterator) {
  if (!iterator.isObject()) return SIZE_MAX;
  size_t count = 0;
  for (;;) {
    NPVariant next;
    if (!InvokeMethod(iterator, "next", nullptr, 0, &next)) return SIZE_MAX;
    if (next.type != NPVariantType_Object) break;
    const testhost::Value entry = testhost::Value::TakeReference(next.value.objectValue);
    NPVariant path;
    const bool read = ReadProperty(entry, "path", &path) && path.type == NPVariantType_String &&
                      path.value.stringValue.UTF8Length > 0;
    ReleaseResult(&path);
    if (!read) return SIZE_MAX;
    ++count;
  }
  return count;
}

Case ListingCase(const Context& ctx, size_t entries) {
  auto state = std::make_shared<ListingState>();
  state->root = ctx.root;
  state->dir = (std::filesystem::path(ctx.dir) / "listing").string();
  Case c;
  c.name = "getNodesInDir, " + std::to_string(entries) + " entries, every path read";
  c.units = static_cast<double>(entries);
  c.unit = "entries";
  c.memoryScale = static_cast<double>(entries);
  c.memoryPer = "entry";
  c.rounds = 7;
  c.firstCallApart = true;
  c.setup = [state, entries] {
    MakeEntries(state->dir, entries);
    const testhost::Outcome node =
        testhost::Call(state->root, "openNode", {testhost::Value(state->dir)});
    if (node.ok) state->node = node.value;
  };
  c.plugin = [state] {
    state->listed = DrainPaths(ListNodes(state->root, state->node));
    return state->listed != SIZE_MAX;
  };
  c.baseline = [state] {
    state->listed = ListWithStatus(state->dir);
    return state->listed != SIZE_MAX;
  };
  c.finish = [state, entries] { return state->listed == entries; };
  c.cleanup = [state] { std::filesystem::remove_all(state->dir); };
  return c;
}

std::shared_ptr<ListingState> ListingFolder(const Context& ctx, Case* c, size_t entries) {
  auto state = std::make_shared<ListingState>();
  state->root = ctx.root;
  state->dir = (std::filesystem::path(ctx.dir) / "listing").string();
  c->units = static_cast<double>(entries);
  c->unit = "entries";
  c->memoryScale = static_cast<double>(entries);
  c->memoryPer = "entry";
  c->rounds = 7;
  c->setup = [state, entries] {
    MakeEntries(state->dir, entries);
    const testhost::Outcome node =
        testhost::Call(state->root, "openNode", {testhost::Value(state->dir)});
    if (node.ok) state->node = node.value;
  };
  c->finish = [state, entries] {
    const bool right = state->listed == entries;
    state->listed = 0;
    state->iterator = testhost::Value();
    state->paths.clear();
    return right;
  };
  c->cleanup = [state] { std::filesystem::remove_all(state->dir); };
  return state;
}

Case ListingCallCase(const Context& ctx, size_t entries) {
  Case c;
  auto state = ListingFolder(ctx, &c, entries);
  c.name = "getNodesInDir call alone, " + std::to_string(entries) +
           " entries, against the listing and the paths";
  c.plugin = [state] {
    state->iterator = ListNodes(state->root, state->node);
    // What the iterator holds is counted by draining it, untimed, in finish.
    return state->iterator.isObject();
  };
  c.baseline = [state] {
    const bool listed = ListPaths(state->dir, &state->paths);
    state->listed = state->paths.size();
    return listed;
  };
  const auto check = c.finish;
  c.finish = [state, check] {
    if (state->iterator.isObject()) state->listed = DrainPaths(state->iterator);
    return check();
  };
  return c;
}

Case NextCase(const Context& ctx, size_t entries) {
  Case c;
  auto state = ListingFolder(ctx, &c, entries);
  c.name = "next() with its path read, " + std::to_string(entries) +
           " entries, against a copy of each path";
  c.prepare = [state] {
    state->iterator = ListNodes(state->root, state->node);
    ListPaths(state->dir, &state->paths);
  };
  c.plugin = [state] {
    state->listed = DrainPaths(state->iterator);
    return state->listed != SIZE_MAX;
  };
  c.baseline = [state] {
    for (const std::string& path : state->paths) {
      char* copy = static_cast<char*>(std::malloc(path.size() + 1));
      if (copy == nullptr) return false;
      std::memcpy(copy, path.c_str(), path.size() + 1);
      // Read back, as script reads its string, so the copy is not left out.
      state->listed += copy[path.size() / 2] != '\0' ? 1 : 0;
      std::free(copy);
    }
    return true;
  };
  return c;
}

}  // namespace

void AddListingCases(Cases& cases, const Context& ctx) {
  const size_t entries = ctx.quick ? 1000 : 100000;
  cases.push_back(ListingCase(ctx, entries));
  cases.push_back(ListingCallCase(ctx, entries));
  cases.push_back(NextCase(ctx, entries));
}

}  // namespace bench
