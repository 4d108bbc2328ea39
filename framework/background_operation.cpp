#include "framework/background_operation.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "framework/log.h"
#include "framework/npn.h"
#include "platform/lock.h"
#include "platform/thread.h"

namespace {

// How often an instance's timer looks for ended jobs where the browser has no
// asynchronous call: short enough for a cancel to land at once to the eye.
constexpr uint32_t kPollIntervalMs = 10;
// How long NPP_Destroy waits, in all, for the threads of the instance's
// operations. A walk looks at the cancel request between entries and within
// large files, so a thread that is not stuck in the system ends well before.
constexpr unsigned kEndWaitMs = 2000;
// A job's thread is at its very end once it handed its operation over.
constexpr unsigned kEndedThreadWaitMs = 1000;

using Operation = std::shared_ptr<BackgroundOperation>;

struct Running {
  Operation operation;
  std::unique_ptr<ThreadHandle> thread;
};

// Page thread only: the operations of each instance and its polling timer.
struct InstanceWork {
  std::vector<Running> running;
  uint32_t timer = 0;
};

// The one place the job threads and the page's thread share: operations whose
// job ended and that wait for their delivery. Never destroyed, since a thread
// that outlived its instance may still come to it at any time.
struct Mailbox {
  Lock lock;
  std::vector<Operation> ended;
};

Mailbox& TheMailbox() {
  static Mailbox* mailbox = new Mailbox();
  return *mailbox;
}

std::map<NPP, InstanceWork>& Instances() {
  static auto* instances = new std::map<NPP, InstanceWork>();
  return *instances;
}

}  // namespace

struct OperationAccess {
  static void RunJob(void* raw);
  static void DeliverEnded();
  static void Deliver(const Operation& operation);
  static bool ReachPageThread(NPP npp, InstanceWork& work, BackgroundOperation& operation);
  static void ForgetIfIdle(NPP npp);
  static void End(NPP npp);
  static bool Start(NPP npp, InstanceWork& work, const Operation& operation, NPObject* callback);
};

namespace {

void DeliverCall(void*) { OperationAccess::DeliverEnded(); }
void DeliverTimer(NPP, uint32_t) { OperationAccess::DeliverEnded(); }

}  // namespace

BackgroundOperation::BackgroundOperation(NPP npp, BackgroundJob job)
    : m_npp(npp), m_life(LifeOf(npp)), m_job(std::move(job)) {}

BackgroundOperation::~BackgroundOperation() = default;

void OperationAccess::RunJob(void* raw) {
  const Operation operation = *std::unique_ptr<Operation>(static_cast<Operation*>(raw));
  std::string message;
  try {
    message = operation->m_job(operation->m_progress);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown exception caught";
  }
  Mailbox& mailbox = TheMailbox();
  LockScope hold(mailbox.lock);
  if (operation->m_instanceEnded) return;
  operation->m_message = std::move(message);
  try {
    mailbox.ended.push_back(operation);
  } catch (const std::bad_alloc&) {
    // Without room in the mailbox the operation cannot be handed over; the
    // instance's end still collects its thread and its callback.
    __logerr("Can not deliver background operation, out of memory");
    return;
  }
  // Under the lock, so that an instance that ends now either finds the
  // operation in the mailbox or is gone before the request is made.
  if (operation->m_byAsyncCall) NPN_PluginThreadAsyncCall(operation->m_npp, DeliverCall, nullptr);
}

// Runs on the page's thread, from the asynchronous call or the timer of any
// instance: every ended operation of every instance is delivered, so a
// request that the browser dropped loses nothing.
void OperationAccess::DeliverEnded() {
  for (;;) {
    Operation operation;
    {
      Mailbox& mailbox = TheMailbox();
      LockScope hold(mailbox.lock);
      if (mailbox.ended.empty()) return;
      operation = std::move(mailbox.ended.front());
      mailbox.ended.erase(mailbox.ended.begin());
    }
    const NPP npp = operation->m_npp;
    auto found = Instances().find(npp);
    if (found != Instances().end()) {
      auto& running = found->second.running;
      const auto entry = std::find_if(running.begin(), running.end(),
                                      [&](const Running& r) { return r.operation == operation; });
      if (entry != running.end()) {
        entry->thread->WaitForEnd(kEndedThreadWaitMs);
        running.erase(entry);
      }
    }
    Deliver(operation);
    ForgetIfIdle(npp);
  }
}

// The callback may end the instance or start more work; nothing of the
// instance's bookkeeping is held across it.
void OperationAccess::Deliver(const Operation& operation) {
  operation->m_done = true;
  NPObject* callback = std::exchange(operation->m_callback, nullptr);
  if (callback == nullptr) return;
  const CallForInstance call(operation->m_life);
  if (*operation->m_life) {
    const std::string& message = operation->m_message;
    NPVariant argument;
    if (message.empty()) {
      argument.type = NPVariantType_Null;
      argument.value.objectValue = nullptr;
    } else {
      __logerr("%s", message.c_str());
      argument.type = NPVariantType_String;
      argument.value.stringValue.UTF8Characters = message.data();
      argument.value.stringValue.UTF8Length = static_cast<uint32_t>(message.size());
    }
    NPVariant result;
    result.type = NPVariantType_Void;
    result.value.objectValue = nullptr;
    if (NPN_InvokeDefault(operation->m_npp, callback, &argument, 1, &result))
      NPN_ReleaseVariantValue(&result);
  }
  NPN_ReleaseObject(callback);
}

// An instance without running operations needs no timer.
void OperationAccess::ForgetIfIdle(NPP npp) {
  auto found = Instances().find(npp);
  if (found == Instances().end() || !found->second.running.empty()) return;
  if (found->second.timer != 0) NPN_UnscheduleTimer(npp, found->second.timer);
  Instances().erase(found);
}

bool OperationAccess::ReachPageThread(NPP npp, InstanceWork& work, BackgroundOperation& operation) {
  operation.m_byAsyncCall = NPNFuncs.pluginthreadasynccall != nullptr;
  if (operation.m_byAsyncCall || work.timer != 0) return true;
  work.timer = NPN_ScheduleTimer(npp, kPollIntervalMs, true, DeliverTimer);
  if (work.timer != 0) return true;
  __logerr("The browser offers no way back to the page's thread");
  return false;
}

bool OperationAccess::Start(NPP npp, InstanceWork& work, const Operation& operation,
                            NPObject* callback) {
  if (!ReachPageThread(npp, work, *operation)) return false;
  work.running.reserve(work.running.size() + 1);
  auto argument = std::make_unique<Operation>(operation);
  Result<std::unique_ptr<ThreadHandle>> thread = StartThread(RunJob, argument.get());
  if (!thread) {
    __logerr("thread_create failed, error %lu", static_cast<unsigned long>(thread.error().value()));
    return false;
  }
  argument.release();  // the thread's now
  work.running.push_back(Running{operation, std::move(*thread)});
  // The thread never touches the callback: it is the page thread's alone.
  if (callback != nullptr) operation->m_callback = NPN_RetainObject(callback);
  return true;
}

void OperationAccess::End(NPP npp) {
  auto found = Instances().find(npp);
  if (found == Instances().end()) return;
  InstanceWork work = std::move(found->second);
  Instances().erase(found);
  {
    Mailbox& mailbox = TheMailbox();
    LockScope hold(mailbox.lock);
    for (const Running& r : work.running) {
      r.operation->m_instanceEnded = true;
      r.operation->cancel();
    }
    auto& ended = mailbox.ended;
    ended.erase(std::remove_if(ended.begin(), ended.end(),
                               [&](const Operation& o) { return o->m_npp == npp; }),
                ended.end());
  }
  if (work.timer != 0) NPN_UnscheduleTimer(npp, work.timer);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kEndWaitMs);
  for (Running& r : work.running) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (!r.thread->WaitForEnd(left > 0 ? static_cast<unsigned>(left) : 0))
      __logerr("A background operation did not stop in time; it runs on without the page");
    if (NPObject* callback = std::exchange(r.operation->m_callback, nullptr))
      NPN_ReleaseObject(callback);
  }
}

std::shared_ptr<BackgroundOperation> StartBackground(NPP npp, BackgroundJob job,
                                                     NPObject* callback) {
  auto operation = std::make_shared<BackgroundOperation>(npp, std::move(job));
  InstanceWork& work = Instances()[npp];
  if (!OperationAccess::Start(npp, work, operation, callback)) {
    OperationAccess::ForgetIfIdle(npp);
    return nullptr;
  }
  return operation;
}

void EndBackgroundOperations(NPP npp) { OperationAccess::End(npp); }
