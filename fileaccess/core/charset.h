// Text encodings of file content. UTF-8 is the only one the plug-in knows:
// its byte order mark is removed on reading and written in front of replaced
// text.
#pragma once

#include <cstddef>
#include <string>

#include "fileaccess/core/file_content.h"

constexpr int kCharsetUTF8 = 1;

constexpr char kUTF8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kUTF8ByteOrderMarkSize = sizeof kUTF8ByteOrderMark - 1;

// Removes one leading UTF-8 mark from a content longer than the mark itself
// (a file of the bare mark reads as the one character it encodes) and reports
// the content's charset code.
int detectBOM(FileContent& text);

// The content converted to UTF-8 from the charset detectBOM reported.
std::string UTF8FromCharset(int charset, const std::string& text);
