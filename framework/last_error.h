// The message of an instance's last script call that failed, kept for script
// in browsers that throw a generic text of their own in place of the
// plug-in's (WebKit: "Error calling method on NPObject."); the file-access
// root object shows it as lastError.
#pragma once

#include <string>

#include "npapi/npapi.h"

// One call from script into an object of the instance: a method call, or a
// property read or write. Only the outermost call on a thread counts; the
// calls that the plug-in makes into its own objects through the browser while
// it runs belong to it. A call that fails leaves the message it raised (else
// the text of its log record) as the instance's record; a method call that
// succeeds empties it. A property read that succeeds leaves it alone, so that
// script can build its error line from node paths and the record alike.
class ScriptCall {
 public:
  enum Kind { method, property };
  ScriptCall(NPP npp, Kind kind) noexcept;
  ~ScriptCall();
  ScriptCall(const ScriptCall&) = delete;
  ScriptCall& operator=(const ScriptCall&) = delete;

  // Records the call's outcome, once, and passes its answer on.
  bool Finish(bool answer) noexcept;

 private:
  bool m_outermost;
  Kind m_kind;
};

// A message that the running call raises as a script exception; the last one
// raised is the one kept.
void NoteRaisedMessage(const char* message) noexcept;
// The log text of a failure that raised nothing, kept only when the call has
// raised no message.
void NoteUnraisedFailure(const std::string& text) noexcept;
// The record as the last finished call of the instance left it; "" at first.
std::string LastError(NPP npp);
// NPP_Destroy: the instance's pointer may name another instance later.
void ForgetLastError(NPP npp) noexcept;
