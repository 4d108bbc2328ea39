#include "framework/caught_exception.h"

#include <exception>
#include <string>

#include "framework/last_error.h"
#include "framework/log.h"

namespace {
// A failure that raised no script exception of its own still tells script
// what happened, through lastError.
void Record(const std::string& text) {
  NoteUnraisedFailure(text);
  __logerr("%s", text.c_str());
}
}  // namespace

void LogCaughtException() noexcept {
  // Logging may itself run out of memory; the record is then lost, never the
  // caller's answer.
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      Record(std::string("Exception caught [") + e.what() + "]");
    } catch (...) {
      Record("Unknown exception caught");
    }
  } catch (...) {
  }
}
