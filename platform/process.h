// Ids for log records and the debugger channel.
#pragma once

int CurrentProcessId();
int CurrentThreadId();

// Text for a debugger attached to the process (Windows' debug output); the
// POSIX builds have no such channel and drop it.
void DebuggerOutput(const char* text);
