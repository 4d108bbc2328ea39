// The file-access plug-in's log: error records only, stamped with the time.
#include "framework/log.h"
#include "framework/log_writer.h"

void __logerr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLogRecord(LogWriterKind::fileAccessError, format, args);
  va_end(args);
}
