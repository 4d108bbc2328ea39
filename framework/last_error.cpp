#include "framework/last_error.h"

#include <map>

#include "framework/instance_life.h"

namespace {

// Only the browser's thread calls script objects, so the records need no lock.
std::map<NPP, std::string>& Records() {
  static std::map<NPP, std::string> records;
  return records;
}

struct RunningCall {
  int depth = 0;
  NPP npp = nullptr;
  bool raised = false;
  bool unraised = false;
  std::string message;
};

thread_local RunningCall t_call;

void Record(NPP npp, const std::string& message) noexcept {
  try {
    Records()[npp] = message;
  } catch (...) {
    // No memory for the text: an empty record rather than a stale one.
    const auto found = Records().find(npp);
    if (found != Records().end()) found->second.clear();
  }
}

}  // namespace

ScriptCall::ScriptCall(NPP npp, Kind kind) noexcept
    : m_outermost(t_call.depth++ == 0), m_kind(kind) {
  if (!m_outermost) return;
  t_call.npp = npp;
  t_call.raised = t_call.unraised = false;
  t_call.message.clear();
}

ScriptCall::~ScriptCall() { --t_call.depth; }

bool ScriptCall::Finish(bool answer) noexcept {
  // An instance that ended during the call has no record left to keep.
  if (!m_outermost || !CallerInstanceAlive()) return answer;
  if (t_call.raised || !answer) {
    Record(t_call.npp, t_call.message);
  } else if (m_kind == method) {
    Record(t_call.npp, std::string());
  }
  return answer;
}

void NoteRaisedMessage(const char* message) noexcept {
  if (t_call.depth == 0) return;
  try {
    t_call.message = message;
    t_call.raised = true;
  } catch (...) {
    t_call.message.clear();
  }
}

void NoteUnraisedFailure(const std::string& text) noexcept {
  if (t_call.depth == 0 || t_call.raised || t_call.unraised) return;
  try {
    t_call.message = text;
    t_call.unraised = true;
  } catch (...) {
    t_call.message.clear();
  }
}

std::string LastError(NPP npp) {
  const auto found = Records().find(npp);
  return found == Records().end() ? std::string() : found->second;
}

void ForgetLastError(NPP npp) noexcept { Records().erase(npp); }
