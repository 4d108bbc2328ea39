// What the baselines call: the system's own file calls, made directly, and
// the process's memory high-water mark. POSIX and Win32 each in their file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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
// The same without the status calls: the system's listing (getdents64 under
// readdir, FindFirstFileW/FindNextFileW) and each entry's whole path, into
// `paths`. False when the folder cannot be listed.
bool ListPaths(const std::string& dir, std::vector<std::string>* paths);

// A tree listed before a baseline is timed: its folders (parents before
// children) and files by their paths relative to its top, each file with its
// size, as a copy that knew the tree beforehand would hold it.
struct ListedTree {
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, size_t>> files;
};
ListedTree ListTree(const std::string& top);

// The least a copy of the listed tree must do: make each folder, then for
// each file open both ends, let the kernel move the bytes (sendfile, up to
// the listed size) and close both. False on any failure, and at once where
// the system has no such call.
bool CopyListedBytes(const std::string& source, const std::string& target, const ListedTree& tree);
// The least a copy by hard links must do: make each folder, link each file.
bool LinkListed(const std::string& source, const std::string& target, const ListedTree& tree);
// The least a removal must do: read each folder with getdents64, unlinkat
// each entry relative to the folder's descriptor, descending into folders.
bool RemoveByWalk(const std::string& top);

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
