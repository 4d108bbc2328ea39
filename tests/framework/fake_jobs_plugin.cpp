// A plug-in whose root object starts fake jobs in the background, so that the
// framework's background operations can be driven through the entry points
// as a browser drives them, without any file system work behind them.
//
//   start(callback, files, bytesPerFile[, holdAt[, failAt]])
//     counts `files` files of `bytesPerFile` bytes in chunks; before file
//     `holdAt` it waits for a cancel; at file `failAt` it fails.
//   startStubborn(callback, milliseconds, endMark)
//     ignores cancel for the time, then creates the file `endMark` as its
//     last act.
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>

#include "framework/member_table.h"
#include "framework/operation_object.h"
#include "framework/plugin_identity.h"
#include "framework/script_values.h"
#include "framework/scriptable_object.h"

namespace {

constexpr int64_t kChunk = 64 * 1024;
constexpr const char* kCancelled = "FakeJobs: cancelled";

int64_t Number(const NPVariant* args, uint32_t argCount, uint32_t index, int64_t absent) {
  if (argCount <= index) return absent;
  if (args[index].type == NPVariantType_Int32) return args[index].value.intValue;
  if (args[index].type == NPVariantType_Double)
    return static_cast<int64_t>(args[index].value.doubleValue);
  return absent;
}

void HoldUntilCancelled(JobProgress& progress) {
  while (!progress.cancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct Counting {
  int64_t files;
  int64_t bytesPerFile;
  int64_t holdAt;
  int64_t failAt;

  std::string operator()(JobProgress& progress) const {
    progress.setTotals(files, files * bytesPerFile);
    for (int64_t f = 0; f <= files; ++f) {
      if (f == holdAt) HoldUntilCancelled(progress);
      if (progress.cancelRequested()) return kCancelled;
      if (f == files) break;
      if (f == failAt) return "FakeJobs: failed at file " + std::to_string(f);
      for (int64_t done = 0; done < bytesPerFile; done += kChunk) {
        if (progress.cancelRequested()) return kCancelled;
        const int64_t inFile = done + kChunk < bytesPerFile ? done + kChunk : bytesPerFile;
        progress.setDone(f, f * bytesPerFile + inFile);
      }
      progress.setDone(f + 1, (f + 1) * bytesPerFile);
    }
    return "";
  }
};

struct Stubborn {
  int64_t milliseconds;
  std::string endMark;

  std::string operator()(JobProgress& progress) const {
    progress.setDone(1, 0);  // tells the test that the job runs
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    if (std::FILE* mark = std::fopen(endMark.c_str(), "wb")) std::fclose(mark);
    return "";
  }
};

class FakeJobs : public ScriptablePluginObjectBase {
 public:
  explicit FakeJobs(NPP npp) : ScriptablePluginObjectBase(npp) {}

  bool HasMethod(NPIdentifier name) override { return m_methods.offers(name); }
  bool Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
              NPVariant* result) override {
    return m_methods.invoke(*this, name, args, argCount, result);
  }

 private:
  bool Start(const NPVariant* args, uint32_t argCount, NPVariant* result) {
    NPObject* callback = nullptr;
    if (!CallbackArgument(m_npp, "FakeJobs::start", args, argCount, 0, &callback)) return false;
    const Counting job{Number(args, argCount, 1, 1), Number(args, argCount, 2, 0),
                       Number(args, argCount, 3, -1), Number(args, argCount, 4, -1)};
    return StartOperation(m_npp, "FakeJobs::start", job, callback, result);
  }

  bool StartStubborn(const NPVariant* args, uint32_t argCount, NPVariant* result) {
    NPObject* callback = nullptr;
    if (!CallbackArgument(m_npp, "FakeJobs::startStubborn", args, argCount, 0, &callback))
      return false;
    if (argCount < 3 || !IsString(args[2])) return false;
    const Stubborn job{Number(args, argCount, 1, 0), StringValue(args[2])};
    return StartOperation(m_npp, "FakeJobs::startStubborn", job, callback, result);
  }

  static constexpr ScriptMethod<FakeJobs> kMethods[] = {
      {"start", &FakeJobs::Start},
      {"startStubborn", &FakeJobs::StartStubborn},
  };
  MemberTable<ScriptMethod<FakeJobs>, std::size(kMethods)> m_methods{kMethods};
};

NPObject* AllocateFakeJobs(NPP npp, NPClass*) { return AllocateScriptObject<FakeJobs>(npp); }

}  // namespace

const PluginIdentity kPluginIdentity = {
    "application/x-corvane-fake-jobs::Fake jobs",
    "Fake jobs",
    "Fake jobs",
};

NPClass sScriptablePluginObject_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateFakeJobs);
