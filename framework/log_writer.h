// The log's writers as data: the file-access plug-in's __logerr and the
// bridge's __logerr and __loginf differ only in where a record goes and how
// it is stamped, so one routine writes all three from their table entries.
// Each flavour's log source picks its writers.
#pragma once

#include <cstdarg>

enum class LogWriterKind { fileAccessError, bridgeError, bridgeDebug };

void WriteLogRecord(LogWriterKind kind, const char* format, va_list args);
