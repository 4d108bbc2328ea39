// The message of an instance's last script call that failed, kept for script
// in browsers that throw a generic text of their own in place of the
// plug-in's (WebKit: "Error calling method on NPObject."); the file-access
// root object shows it as lastError.
#pragma once

#include <string>

#include "npapi/npapi.h"

// One call from script into an object of the instance: a method, a property
// read or write. Only the outermost call on a thread counts; the calls that
// the plug-in makes into its own objects through the browser while it runs
// belong to it. When it ends, the instance's record becomes the message that
// the call raised, else "" for a call that answered true, else the text of
// its log record when it failed without raising one.
class ScriptCall {
 public:
  explicit ScriptCall(NPP npp) noexcept;
  ~ScriptCall();
  ScriptCall(const ScriptCall&) = delete;
  ScriptCall& operator=(const ScriptCall&) = delete;

  // Records the call's outcome and passes its answer on.
  bool Finish(bool answer) noexcept;

 private:
  bool m_outermost;
  bool m_finished = false;
};

// A message that the running call raises as a script exception; the last one
// raised is the one kept.
void NoteRaisedMessage(const char* message) noexcept;
// The log text of a failure that raised nothing, kept only when the call has
// raised no message.
void NoteUnraisedFailure(const std::string& text) noexcept;
// The running call leaves the record as it found it: reading the record is
// neither a success nor a failure of its own.
void KeepLastError() noexcept;

// The record as the last finished call of the instance left it; "" at first.
std::string LastError(NPP npp);
// NPP_Destroy: the instance's pointer may name another instance later.
void ForgetLastError(NPP npp) noexcept;
