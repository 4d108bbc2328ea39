// The command bridge's log: records carry the process and thread, since the
// accepting thread logs too, and every record also goes to the debugger.
#include "framework/log.h"
#include "framework/log_writer.h"

void __logerr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLogRecord(LogWriterKind::bridgeError, format, args);
  va_end(args);
}

void __loginf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLogRecord(LogWriterKind::bridgeDebug, format, args);
  va_end(args);
}
