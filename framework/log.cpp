#include "framework/log.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "framework/instance_life.h"
#include "framework/last_error.h"
#include "framework/log_writer.h"
#include "framework/npn.h"
#include "framework/window.h"
#include "platform/bounded_format.h"
#include "platform/environment.h"
#include "platform/home_directory.h"
#include "platform/path_style.h"
#include "platform/process.h"

namespace {

// Messages cut at this size: the zero-filled buffer less its terminator.
constexpr size_t kMessageBuffer = 4096;

enum class Stamp { localTime, processAndThread };

// Where a record goes that the log file does not take.
struct Fallback {
  FILE* (*stream)();  // null: nowhere
  const char* label;
};

FILE* Stdout() { return stdout; }
FILE* Stderr() { return stderr; }

struct LogWriter {
  const char* debuggerName;  // null: no debugger record
  bool debugLevelOnly;       // written only when CORVANE_LOGLEVEL is "debug"
  Stamp stamp;               // what starts the file record
  const char* fileLabel;     // between the stamp and the message
  Fallback whenUnopened;     // the log is on but its file does not open
  Fallback whenOff;          // the log is off
};

// Indexed by LogWriterKind.
constexpr LogWriter kWriters[] = {
    // The time line ends in a newline; the record's second line starts with a blank.
    {nullptr, false, Stamp::localTime, " Error: ", {Stderr, "Error: "}, {Stderr, "Error: "}},
    {"__logerr", false, Stamp::processAndThread, "Error: ", {Stderr, "Error: "}, {nullptr, ""}},
    {"__loginf", true, Stamp::processAndThread, "", {Stdout, ""}, {Stdout, ""}},
};

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool SwitchedOn(const char* variable, const char* word, const char* otherWord = nullptr) {
  std::string value;
  return GetEnv(variable, &value) &&
         (EqualsIgnoringCase(value, word) || (otherWord && EqualsIgnoringCase(value, otherWord)));
}

void WriteLine(FILE* out, const char* prefix, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  std::fputs(prefix, out);
  std::vfprintf(out, format, copy);
  std::fputc('\n', out);
  va_end(copy);
}

void WriteStamp(FILE* file, Stamp stamp, int pid, int tid) {
  if (stamp == Stamp::localTime) {
    const std::time_t now = std::time(nullptr);
    std::fputs(std::ctime(&now), file);  // 24 characters and a newline
  } else {
    std::fprintf(file, "(%d, %d): ", pid, tid);
  }
}

void Format(char (&buffer)[kMessageBuffer], const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  FormatBounded(buffer, kMessageBuffer, format, copy);
  va_end(copy);
}

void FormatArguments(char (&buffer)[kMessageBuffer], const char* format, ...) CORVANE_PRINTF(2, 3);
void FormatArguments(char (&buffer)[kMessageBuffer], const char* format, ...) {
  va_list args;
  va_start(args, format);
  Format(buffer, format, args);
  va_end(args);
}

void SendToDebugger(const char* writer, int pid, int tid, const char* format, va_list args) {
  char message[kMessageBuffer] = {};
  Format(message, format, args);
  char record[kMessageBuffer] = {};
  FormatArguments(record, "%s from (%d, %d): %s", writer, pid, tid, message);
  DebuggerOutput(record);
}

}  // namespace

std::string __home_dir() { return HomeDirectory(); }

std::string __log_file() {
  std::string path;
  if (GetEnv("CORVANE_LOGPATH", &path) && !path.empty()) return path;
  return __home_dir() + NativePathStyle().separator + "corvane.log";
}

void WriteLogRecord(LogWriterKind kind, const char* format, va_list args) {
  const LogWriter& writer = kWriters[static_cast<int>(kind)];
  if (writer.debugLevelOnly && !SwitchedOn("CORVANE_LOGLEVEL", "debug")) return;
  const int pid = CurrentProcessId();
  const int tid = CurrentThreadId();
  const Fallback* fallback = &writer.whenOff;
  if (SwitchedOn("CORVANE_LOG", "on", "true")) {
    if (FILE* file = std::fopen(__log_file().c_str(), "ab")) {
      WriteStamp(file, writer.stamp, pid, tid);
      WriteLine(file, writer.fileLabel, format, args);
      std::fclose(file);
      WriteLine(stdout, "", format, args);
      fallback = nullptr;
    } else {
      std::fprintf(stderr, "Can not open log file %s\n", __log_file().c_str());
      fallback = &writer.whenUnopened;
    }
  }
  if (fallback != nullptr && fallback->stream != nullptr) {
    WriteLine(fallback->stream(), fallback->label, format, args);
  }
  if (writer.debuggerName != nullptr) SendToDebugger(writer.debuggerName, pid, tid, format, args);
}

void __exc(NPP npp, const char* format, ...) {
  // Once the calling page's instance has ended, only the log hears of it.
  const bool raise = CallerInstanceAlive();
  char message[kMessageBuffer] = {};
  va_list args;
  va_start(args, format);
  Format(message, format, args);
  va_end(args);
  // lastError tells script of the failure even where the browser cannot.
  NoteRaisedMessage(message);
  NPObject* window = nullptr;
  if (raise && !RequestWindowObjectOrLog(npp, &window)) return;
  __logerr("%s", message);  // the text is never a format again
  if (!raise) return;
  NPN_SetException(window, message);
  if (window != nullptr) NPN_ReleaseObject(window);
}
