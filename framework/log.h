// The diagnostic log and script exceptions. The log keeps no state: every
// record reads the environment switches again and opens, appends to and
// closes the file, so records of several threads never share a handle.
#pragma once

#include <string>

#include "npapi/npapi.h"

// Every compiler of the tree (GCC, Clang, mingw-w64) checks printf formats.
#define CORVANE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// The user's home directory ("" when the environment does not name one).
std::string __home_dir();
// CORVANE_LOGPATH when set and not empty, else corvane.log in the home directory.
std::string __log_file();

// An error record: to the log file when CORVANE_LOG is on, else to standard error.
void __logerr(const char* format, ...) CORVANE_PRINTF(1, 2);

// A debug record, written only when CORVANE_LOGLEVEL is "debug"; only the
// command bridge's flavour of the framework has it.
void __loginf(const char* format, ...) CORVANE_PRINTF(1, 2);

// Logs the message and raises it as a script exception on the instance's
// window; the browser throws it in the calling script once the call returns
// false.
void __exc(NPP npp, const char* format, ...) CORVANE_PRINTF(2, 3);
