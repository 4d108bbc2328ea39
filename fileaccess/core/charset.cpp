#include "fileaccess/core/charset.h"

int detectBOM(FileContent& text) {
  if (text.size() > kUTF8ByteOrderMarkSize &&
      text.StartsWith(kUTF8ByteOrderMark, kUTF8ByteOrderMarkSize)) {
    text.DropFront(kUTF8ByteOrderMarkSize);
  }
  return kCharsetUTF8;
}

std::string UTF8FromCharset(int, const std::string& text) {
  // Every content is reported as UTF-8, so there is nothing to convert from.
  return text;
}
