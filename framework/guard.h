// The guard around a script-called operation that reads properties: a thrown
// text is logged and the call answers false, without a second script exception
// (the failed read raised its own).
#pragma once

#include <exception>

#include "framework/log.h"

template <typename Body>
bool GuardedCall(Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    __logerr("Exception caught [%s]", e.what());
  } catch (...) {
    __logerr("Unknown exception caught");
  }
  return false;
}
