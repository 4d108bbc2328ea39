#include "framework/log.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "framework/npn.h"
#include "framework/properties.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Messages cut at this size: the zero-filled buffer less its terminator.
constexpr size_t kMessageBuffer = 4096;

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool LogFileSwitchedOn() {
  std::string value;
  return GetEnv("CORVANE_LOG", &value) &&
         (EqualsIgnoringCase(value, "on") || EqualsIgnoringCase(value, "true"));
}

// The bounded formatting of exceptions and debugger records. Windows' C
// runtime fills the whole limit without a terminator, the C library leaves
// room for one: the zero-filled buffer ends the text either way.
void FormatBounded(char (&buffer)[kMessageBuffer], const char* format, va_list args) {
#if defined(_WIN32)
  _vsnprintf(buffer, kMessageBuffer - 1, format, args);
#else
  std::vsnprintf(buffer, kMessageBuffer - 1, format, args);
#endif
}

void ReportUnopenedLog() {
  std::fprintf(stderr, "Can not open log file %s\n", __log_file().c_str());
}

void WriteLine(FILE* out, const char* prefix, const char* format, va_list args) {
  std::fputs(prefix, out);
  std::vfprintf(out, format, args);
  std::fputc('\n', out);
}

#if defined(CORVANE_FLAVOUR_BRIDGE)

void FormatBounded(char (&buffer)[kMessageBuffer], const char* format, ...) CORVANE_PRINTF(2, 3);
void FormatBounded(char (&buffer)[kMessageBuffer], const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatBounded(buffer, format, args);
  va_end(args);
}

void SendToDebugger(const char* writer, int pid, int tid, const char* format, va_list args) {
  char message[kMessageBuffer] = {};
  FormatBounded(message, format, args);
  char record[kMessageBuffer] = {};
  FormatBounded(record, "%s from (%d, %d): %s", writer, pid, tid, message);
  DebuggerOutput(record);
}

#endif

}  // namespace

std::string __home_dir() {
  std::string home;
#if defined(_WIN32)
  std::string path;
  if (!GetEnv("HOMEPATH", &path)) return std::string();
  if (!GetEnv("HOMEDRIVE", &home)) home = "c:";
  home += path;
#else
  GetEnv("HOME", &home);
#endif
  return home;
}

std::string __log_file() {
  std::string path;
  if (GetEnv("CORVANE_LOGPATH", &path) && !path.empty()) return path;
  return __home_dir() + kSeparator + "corvane.log";
}

#if defined(CORVANE_FLAVOUR_BRIDGE)

// Records carry the process and thread, since the accepting thread logs too.
void __logerr(const char* format, ...) {
  const int pid = CurrentProcessId();
  const int tid = CurrentThreadId();
  va_list args;
  const bool on = LogFileSwitchedOn();
  FILE* file = nullptr;
  if (on) {
    file = std::fopen(__log_file().c_str(), "ab");
    if (file) {
      std::fprintf(file, "(%d, %d): ", pid, tid);
    } else {
      ReportUnopenedLog();
    }
  }
  if (on) {
    va_start(args, format);
    WriteLine(file ? file : stderr, "Error: ", format, args);
    va_end(args);
  }
  if (file) {
    std::fclose(file);
    va_start(args, format);
    WriteLine(stdout, "", format, args);
    va_end(args);
  }
  va_start(args, format);
  SendToDebugger("__logerr", pid, tid, format, args);
  va_end(args);
}

void __loginf(const char* format, ...) {
  std::string level;
  if (!GetEnv("CORVANE_LOGLEVEL", &level) || !EqualsIgnoringCase(level, "debug")) return;
  const int pid = CurrentProcessId();
  const int tid = CurrentThreadId();
  va_list args;
  if (LogFileSwitchedOn()) {
    if (FILE* file = std::fopen(__log_file().c_str(), "ab")) {
      std::fprintf(file, "(%d, %d): ", pid, tid);
      va_start(args, format);
      WriteLine(file, "", format, args);
      va_end(args);
      std::fclose(file);
    } else {
      ReportUnopenedLog();
    }
  }
  va_start(args, format);
  WriteLine(stdout, "", format, args);
  va_end(args);
  va_start(args, format);
  SendToDebugger("__loginf", pid, tid, format, args);
  va_end(args);
}

#else

void __logerr(const char* format, ...) {
  va_list args;
  if (LogFileSwitchedOn()) {
    if (FILE* file = std::fopen(__log_file().c_str(), "ab")) {
      const std::time_t now = std::time(nullptr);
      std::fputs(std::ctime(&now), file);  // 24 characters and a newline
      va_start(args, format);
      WriteLine(file, " Error: ", format, args);
      va_end(args);
      std::fclose(file);
      va_start(args, format);
      WriteLine(stdout, "", format, args);
      va_end(args);
      return;
    }
    ReportUnopenedLog();
  }
  va_start(args, format);
  WriteLine(stderr, "Error: ", format, args);
  va_end(args);
}

#endif

void __exc(NPP npp, const char* format, ...) {
  NPObject* window = nullptr;
  const NPError err = RequestWindowObject(npp, &window);
  if (err != NPERR_NO_ERROR) {
    __logerr("Failed to get window object, error =  %d", err);
    return;
  }
  char message[kMessageBuffer] = {};
  va_list args;
  va_start(args, format);
  FormatBounded(message, format, args);
  va_end(args);
  __logerr("%s", message);  // the text is never a format again
  NPN_SetException(window, message);
  if (window != nullptr) NPN_ReleaseObject(window);
}
