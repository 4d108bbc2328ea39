#include <cstdint>
#include <cstdio>
#include <memory>

#include "fileaccess/charset.h"
#include "fileaccess/corvane_file_io.h"
#include "fileaccess/file_content.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/npn.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "platform/file_open.h"

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// A script string's length, and the browser block with its terminating NUL,
// must fit 32 bits.
constexpr uint64_t kLargestText = UINT32_MAX - 1;

}  // namespace

bool CorvaneFileIO::readTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, "readTextFile");
  if (node == nullptr) return false;
  return GuardedCall([&] {
    const std::string path = get_str_property(m_npp, node, "path");
    if (!get_bool_property(m_npp, node, "exists")) {
      __exc(m_npp, "readTextFile: File %s does not exists", path.c_str());
      return false;
    }
    if (get_bool_property(m_npp, node, "isDir")) {
      __exc(m_npp, "readTextFile: Can not read directory %s as text file", path.c_str());
      return false;
    }
    return readFile(path, result);
  });
}

bool CorvaneFileIO::readFile(const std::string& path, NPVariant* result) {
  std::unique_ptr<FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) {
    __exc(m_npp, "readTextFile: Can not open file %s for reading", path.c_str());
    return false;
  }
  FileContent content;
  // The mark is removed before delivery, so it does not count against the limit.
  const FileContent::Outcome outcome =
      content.ReadAll(file.get(), kLargestText + kUTF8ByteOrderMarkSize);
  file.reset();
  // Part of a file is not the file: a failed read fails the call.
  if (outcome == FileContent::Outcome::readError) {
    __exc(m_npp, "readTextFile: Can not read file %s", path.c_str());
    return false;
  }
  if (outcome == FileContent::Outcome::complete) detectBOM(content);
  char* block = nullptr;
  if (outcome == FileContent::Outcome::complete && content.size() <= kLargestText) {
    block = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(content.size() + 1)));
  }
  if (block == nullptr) {
    __exc(m_npp, "readTextFile: Can not allocate memory");
    return false;
  }
  const size_t length = static_cast<size_t>(content.size());
  content.MoveTo(block);
  block[length] = '\0';
  SetStringResultBlock(result, block, length);
  return true;
}
