// The directory listing: getNodesInDir over a large folder with every node's
// path read as script reads it, against a listing with a status call per
// entry.
#include <cstdio>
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

// Every node the iterator hands out, each with its path read; the count of
// paths read, or SIZE_MAX when a call failed.
size_t DrainPaths(const testhost::Value& root, const testhost::Value& node) {
  NPVariant iteratorResult;
  const NPVariant argument = node.variant();
  if (!InvokeMethod(root, "getNodesInDir", &argument, 1, &iteratorResult)) return SIZE_MAX;
  if (iteratorResult.type != NPVariantType_Object) return SIZE_MAX;
  // The results' references are taken over, not copied: the browser's side
  // of the loop does no more than a page's script would.
  const testhost::Value iterator = testhost::Value::TakeReference(iteratorResult.value.objectValue);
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
    state->listed = DrainPaths(state->root, state->node);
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

}  // namespace

void AddListingCases(Cases& cases, const Context& ctx) {
  cases.push_back(ListingCase(ctx, ctx.quick ? 1000 : 100000));
}

}  // namespace bench
