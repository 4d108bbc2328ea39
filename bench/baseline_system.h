// What the baselines call: the system's own file calls, made directly, and
// the process's memory high-water mark. POSIX and Win32 each in their file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The whole file into a block newly taken with malloc (size plus one), as a
// reader that knows the size would do; null when it fails. The caller frees it.
char* ReadWholeFile(const std::string& path, size_t* size);
// Replaces (truncating) or appends the bytes with one open, write and close.
bool WriteWholeFile(const std::string& path, const char* data, size_t size, bool append);
// One status call for the path; true when it exists.
bool StatPath(const std::string& path);
// What `find DIR -maxdepth 1` does with a status call per entry, without its
// process start and output: each entry's whole path is made and kept, and its
// status taken. The number of entries, or SIZE_MAX when the folder cannot be
// listed.
size_t ListWithStatus(const std::string& dir);

// Runs a standard tool (`cp -r`, `rm -rf`) and waits for it; true when it
// exited with 0. False at once where the system has no such tools.
bool RunTool(const std::vector<std::string>& argv);
// A folder on a file system held in memory (tmpfs), or "" where there is none.
std::string MemoryFolder();
// Writes every changed page to its device, so that a sample does not pay for
// the one before it.
void FlushFileSystems();

// Starts the high-water mark again from the present; false when the system
// cannot, and PeakExtraBytes then has no meaning.
bool ResetPeakMemory();
// How far the high-water mark rose above the resident size that
// ResetPeakMemory saw.
size_t PeakExtraBytes();

}  // namespace bench
