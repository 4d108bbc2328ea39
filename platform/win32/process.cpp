/*
 * Hands out process and thread ids as int, and sends text to the debugger.
 */
#include "platform/process.h"

#include <windows.h>

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }
int CurrentThreadId() { return static_cast<int>(GetCurrentThreadId()); }
void DebuggerOutput(const char* text) { OutputDebugStringA(text); }
