// What tests compare the plug-ins' answers with: messages filled in as the
// plug-in's printf fills them, log records without their time lines, and
// file content that shows a misplaced block.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// The format with its first "%s" filled in by `first`, then its second by
// `second`.
std::string Filled(std::string format, const std::string& first, const std::string& second = "");

// The log file's records, each without its time line.
std::string LogRecords(const std::string& logPath);
// The same, and the file is removed, so the next call sees only newer records.
std::string TakeLogRecords(const std::string& logPath);

// Bytes of every value in a fixed pseudo-random order: no period that could
// hide a misplaced block.
std::string PatternBytes(size_t size, unsigned seed);
// The same without NUL, for texts a C string must carry whole.
std::string NulFreeBytes(size_t size, unsigned seed);

}  // namespace testsupport
