// The guard around a script-called operation that reads properties: a thrown
// exception is logged and the call answers false, without a second script
// exception (a failed read raised its own).
#pragma once

#include "framework/caught_exception.h"

template <typename Body>
bool GuardedCall(Body body) {
  try {
    return body();
  } catch (...) {
    LogCaughtException();
  }
  return false;
}
