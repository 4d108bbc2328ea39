// The guard around a script-called operation that reads properties: a thrown
// text is logged and the call answers false, without a second script exception
// (the failed read raised its own).
#pragma once

#include <exception>
#include <string>

#include "framework/last_error.h"
#include "framework/log.h"

template <typename Body>
bool GuardedCall(Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    NoteUnraisedFailure(std::string("Exception caught [") + e.what() + "]");
    __logerr("Exception caught [%s]", e.what());
  } catch (...) {
    NoteUnraisedFailure("Unknown exception caught");
    __logerr("Unknown exception caught");
  }
  return false;
}
