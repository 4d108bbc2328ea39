// How soon a cancel lands: copyToAsync of one large file (4 GiB; the quick
// run 1 GiB, of which it copies only 8 MiB), from memory to disk so that its
// bytes move, is cancelled once a part has been copied, and the time from
// cancel() to the callback on the page's thread is taken. The walk looks at
// the request once per step of its byte copy and then removes the part of the
// file it wrote, so the least a cancel can take is one such step and the
// removal of as many bytes: the baseline is the kernel's copy of one step's
// bytes and the unlink of a file as large as the part, made while the same
// background copy runs beside it.
#include <filesystem>
#include <memory>
#include <string>

#include "bench/baseline_system.h"
#include "bench/cases.h"
#include "platform/file_copy.h"
#include "testhost/host.h"
#include "testhost/recording_function.h"
#include "testhost/script.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

struct CancelState {
  testhost::Value root;
  std::string source, target;          // the large file and its copy
  std::string stepSource, stepTarget;  // one step's bytes, for the baseline
  ListedTree step;
  std::string partSource, partTarget;  // a file as large as the part, for the baseline
  ListedTree part;
  uint64_t startedBytes = 0;  // copied before the cancel
  std::unique_ptr<testhost::RecordingFunction> callback;
  testhost::Value operation;
};

testhost::Value Node(const testhost::Value& root, const std::string& path) {
  const testhost::Outcome node = testhost::Call(root, "openNode", {testhost::Value(path)});
  return node.ok ? node.value : testhost::Value();
}

double Counted(const testhost::Value& operation, const char* property) {
  NPVariant result;
  if (!ReadProperty(operation, property, &result)) return -1;
  const double value = result.type == NPVariantType_Double ? result.value.doubleValue : -1;
  ReleaseResult(&result);
  return value;
}

bool Ended(CancelState& state) {
  return testhost::Host::get().pump([&] { return state.callback->count() > 0; }, 60000);
}

// Starts the copy and lets it run until a part is copied.
void StartCopy(CancelState& state) {
  std::error_code error;
  fs::remove(state.target, error);
  fs::remove_all(state.stepTarget, error);
  fs::remove_all(state.partTarget, error);
  CopyListedBytes(state.partSource, state.partTarget, state.part);
  state.callback = std::make_unique<testhost::RecordingFunction>();
  const testhost::Outcome started =
      testhost::Call(Node(state.root, state.source), "copyToAsync",
                     {Node(state.root, state.target), state.callback->function()});
  state.operation = started.ok ? started.value : testhost::Value();
  if (!started.ok) return;
  testhost::Host::get().pump(
      [&] { return Counted(state.operation, "bytesDone") >= double(state.startedBytes); }, 60000);
}

bool CancelLands(CancelState& state) {
  if (!state.operation.isObject()) return false;
  NPVariant result;
  const bool asked = InvokeMethod(state.operation, "cancel", nullptr, 0, &result);
  ReleaseResult(&result);
  return asked && Ended(state) && state.callback->answer() == "NodeObject::copyTo: cancelled";
}

// Whichever side ran, the copy ends before the next sample; a cancelled one
// leaves no part of the file behind.
bool EndCopy(CancelState& state) {
  if (!state.operation.isObject()) return false;
  if (state.callback->count() == 0) {
    NPVariant result;
    InvokeMethod(state.operation, "cancel", nullptr, 0, &result);
    ReleaseResult(&result);
    if (!Ended(state)) return false;
  }
  state.operation = testhost::Value();
  return !fs::exists(state.target);
}

}  // namespace

void AddCancelCases(Cases& cases, const Context& ctx) {
  const std::string memory = MemoryFolder();
  if (memory.empty()) return;
  auto state = std::make_shared<CancelState>();
  state->root = ctx.root;
  const std::string name = fs::path(ctx.dir).filename().string();
  state->source = memory + "/" + name + "-large.bin";
  state->target = ctx.dir + "/large-copy.bin";
  state->stepSource = memory + "/" + name + "-step";
  state->stepTarget = ctx.dir + "/step-copy";
  state->partSource = memory + "/" + name + "-part";
  state->partTarget = ctx.dir + "/part-copy";
  // The quick run copies as little, but from a file so much larger than the
  // part that the copy cannot end before the cancel reaches it, however
  // slowly a loaded machine lets the page's thread look at its progress.
  const uint64_t size = uint64_t(ctx.quick ? 1 : 4) << 30;
  state->startedBytes = ctx.quick ? uint64_t(8) << 20 : size / 8;
  Case c;
  c.name = ctx.quick ? "copyToAsync cancel, 8 MiB of 1 GiB copied (quick), against one step and "
                       "the unlink of 8 MiB"
                     : "copyToAsync cancel, 512 MiB of 4 GiB copied, against one step and the "
                       "unlink of 512 MiB";
  c.unit = "cancels";
  c.setup = [state, size] {
    std::error_code error;
    fs::remove(state->source, error);
    // Sparse: the copy reads it fast and writes every byte.
    WriteWholeFile(state->source, "", 0, false);
    fs::resize_file(state->source, size, error);
    fs::create_directories(state->stepSource, error);
    const std::string step(ByteCopier::kProgressStep, 's');
    WriteWholeFile(state->stepSource + "/step.bin", step.data(), step.size(), false);
    state->step = ListTree(state->stepSource);
    // The part is listed with its size; sendfile makes the file from the
    // large one's first bytes.
    fs::create_directories(state->partSource, error);
    fs::create_hard_link(state->source, state->partSource + "/part.bin", error);
    state->part.folders.clear();
    state->part.files = {{"/part.bin", static_cast<size_t>(state->startedBytes)}};
  };
  c.prepare = [state] { StartCopy(*state); };
  c.plugin = [state] { return CancelLands(*state); };
  c.baseline = [state] {
    std::error_code error;
    return CopyListedBytes(state->stepSource, state->stepTarget, state->step) &&
           fs::remove(state->partTarget + "/part.bin", error);
  };
  c.finish = [state] { return EndCopy(*state); };
  c.cleanup = [state] {
    std::error_code error;
    fs::remove(state->source, error);
    fs::remove(state->target, error);
    fs::remove_all(state->stepSource, error);
    fs::remove_all(state->stepTarget, error);
    fs::remove_all(state->partSource, error);
    fs::remove_all(state->partTarget, error);
  };
  cases.push_back(std::move(c));
}

}  // namespace bench
