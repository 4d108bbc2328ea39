// The background forms of copyTo and remove: the checks that the plain
// methods make before they touch anything, made at once with the same
// messages; then the same walk on a thread of the plug-in, its progress in
// the operation object, and the plain method's message (or the cancel) in
// the callback.
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/operation_object.h"
#include "nodes/node_copy.h"
#include "nodes/node_object.h"
#include "nodes/node_remove.h"
#include "nodes/tree/tree_copy.h"
#include "nodes/tree/tree_count.h"

namespace {

// Hands the walk's counts to the page and its cancel to the walk.
class WalkProgress : public TreeObserver {
 public:
  explicit WalkProgress(JobProgress& progress) : m_progress(progress) {}

  bool Continue(const TreeProgress& done) override {
    Ended(done);
    return !m_progress.cancelRequested();
  }

  void Ended(const TreeProgress& done) override {
    m_progress.setDone(static_cast<int64_t>(done.files), static_cast<int64_t>(done.bytes));
  }

 private:
  JobProgress& m_progress;
};

// Hands the cancel to the count that comes first; its numbers are no progress.
class CountProgress : public TreeObserver {
 public:
  explicit CountProgress(const JobProgress& progress) : m_progress(progress) {}

  bool Continue(const TreeProgress&) override { return !m_progress.cancelRequested(); }

 private:
  const JobProgress& m_progress;
};

// The totals as counted; a tree that could not be counted leaves them unknown
// until the work ends, which then meets the same.
void SetCounted(JobProgress& progress, const std::optional<TreeProgress>& counted) {
  if (counted)
    progress.setTotals(static_cast<int64_t>(counted->files), static_cast<int64_t>(counted->bytes));
}

// A whole walk makes the totals what it did: the count is right unless the
// tree changed meanwhile, and the end's counts are right in any case.
void EndTotals(JobProgress& progress) {
  progress.setTotals(progress.filesDone(), progress.bytesDone());
}

}  // namespace

bool NodeObject::InvokeCopyToAsync(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* callback = nullptr;
  if (!CallbackArgument(m_npp, "NodeObject::copyToAsync", args, argCount, 1, &callback))
    return false;
  return GuardedCall([&] {
    std::string target;
    if (!CheckCopyTarget(args, argCount, &target)) return false;
    if (CopiesIntoItself(m_path, target)) {
      __exc(m_npp, "NodeObject::copyTo: Can not copy %s into itself", m_path.c_str());
      return false;
    }
    const std::string source = m_path;
    BackgroundJob job = [source, target](JobProgress& progress) -> std::string {
      CountProgress counting(progress);
      SetCounted(progress, CountCopy(source, target, &counting));
      if (progress.cancelRequested())
        return CopyFailureMessage(TreeFailure{TreeFault::Cancelled, source, std::error_code()});
      WalkProgress observer(progress);
      const TreeResult failure = CopyTree(source, target, &observer);
      if (failure) return CopyFailureMessage(*failure);
      EndTotals(progress);
      return std::string();
    };
    return StartOperation(m_npp, "NodeObject::copyToAsync", std::move(job), callback, result);
  });
}

bool NodeObject::InvokeRemoveAsync(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* callback = nullptr;
  if (!CallbackArgument(m_npp, "NodeObject::removeAsync", args, argCount, 0, &callback))
    return false;
  return GuardedCall([&] {
    Removal removal;
    if (!PlanRemoval(&removal)) return false;
    BackgroundJob job = [removal](JobProgress& progress) -> std::string {
      CountProgress counting(progress);
      SetCounted(progress, CountOf(removal, &counting));
      if (progress.cancelRequested()) return RemovalFailureMessage(removal, RemovalEnd::Cancelled);
      WalkProgress observer(progress);
      const RemovalEnd end = CarryOut(removal, &observer);
      if (end != RemovalEnd::Removed) return RemovalFailureMessage(removal, end);
      // A single entry is one file, which the tree's walk does not count.
      if (removal.kind == Removal::Kind::Link || removal.kind == Removal::Kind::File)
        progress.setDone(1, 0);
      EndTotals(progress);
      return std::string();
    };
    return StartOperation(m_npp, "NodeObject::removeAsync", std::move(job), callback, result);
  });
}
