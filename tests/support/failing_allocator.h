// An allocator that fails on demand, for the plug-in's own allocations: a
// program that links it replaces the global operator new, and so does every
// plug-in library it loads that takes operator new from the C++ runtime
// library (the Linux builds), or a Windows plug-in built with
// plugin_failing_new.cpp, which asks the program (a DLL links its runtime
// statically).
// Allocations made inside the stand-in browser's functions never fail: they
// are the browser's, not the plug-in's.
#pragma once

namespace failing_allocator {

// The nth plug-in allocation from now on (1 = the next one) on this thread
// fails: throwing new throws std::bad_alloc, nothrow new gives null.
void FailNth(int n);
// Cancels a failure that has not happened yet.
void Disarm();
// Whether the failure asked for has happened since the last FailNth.
bool Failed();

}  // namespace failing_allocator
