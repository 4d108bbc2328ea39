// Operations that run on a thread of the plug-in while the page goes on.
// The thread makes no browser call but one: when its job ends, it asks the
// browser to run the delivery on the page's thread (NPN_PluginThreadAsyncCall),
// or, where the browser offers no such call, a page-thread timer of the
// instance polls for ended jobs. The delivery calls the operation's script
// callback once, with null or the job's message.
#pragma once

#include <memory>
#include <string>

#include "framework/instance_life.h"
#include "framework/job_progress.h"
#include "npapi/npapi.h"

class BackgroundOperation {
 public:
  BackgroundOperation(NPP npp, BackgroundJob job);
  ~BackgroundOperation();
  BackgroundOperation(const BackgroundOperation&) = delete;
  BackgroundOperation& operator=(const BackgroundOperation&) = delete;

  JobProgress& progress() { return m_progress; }
  // Page thread: true once the callback was due, whether or not one was given.
  bool done() const { return m_done; }
  void cancel() { m_progress.requestCancel(); }

 private:
  friend struct OperationAccess;

  NPP m_npp;
  InstanceLife m_life;
  BackgroundJob m_job;
  JobProgress m_progress;
  // Page thread only; null when the page gave no callback or it was due.
  NPObject* m_callback = nullptr;
  bool m_done = false;
  // Whether the end is announced by the asynchronous call or found by the
  // instance's timer.
  bool m_byAsyncCall = false;
  // Written by the job's thread before it hands the operation over under the
  // registry's lock, read on the page's thread after taking it from there.
  std::string m_message;
  // Under the registry's lock: the instance ended, nothing is delivered.
  bool m_instanceEnded = false;
};

// Starts `job` for the instance on a thread of its own; `callback` (borrowed,
// may be null) is retained until it is called or the instance ends. Null,
// after logging why, when the system gives no thread or the browser offers
// no way back to the page's thread.
std::shared_ptr<BackgroundOperation> StartBackground(NPP npp, BackgroundJob job,
                                                     NPObject* callback);

// NPP_Destroy: the instance's operations are asked to stop, their threads get
// a bounded time to end, and no callback of theirs runs any more. A thread
// that does not end in time runs on without the instance and delivers nothing.
void EndBackgroundOperations(NPP npp);
