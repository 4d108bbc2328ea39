#include <cstdint>

#include "fileaccess/core/whole_text.h"
#include "fileaccess/corvane_file_io.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/npn.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "nodes/node_argument.h"
#include "platform/file_status.h"
#include "platform/regular_file.h"

namespace {

// A script string's length, and the browser block with its terminating NUL,
// must fit 32 bits.
constexpr uint64_t kLargestText = UINT32_MAX - 1;

const BlockAllocator kBrowserBlocks = {NPN_MemAlloc, NPN_MemFree};

}  // namespace

bool CorvaneFileIO::readTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, "readTextFile");
  if (node == nullptr) return false;
  return GuardedCall([&] {
    const std::string path = get_str_property(m_npp, node, "path");
    // A missing path fails to open and a folder opens as no regular file, so
    // a node that tests only its path is tested once its open has failed.
    const bool testedFirst = !TestsOnlyItsPath(node);
    if (testedFirst && refusedAsText(node, path)) return false;
    return readFile(path, result, testedFirst);
  });
}

bool CorvaneFileIO::refusedAsText(NPObject* node, const std::string& path) {
  if (!get_bool_property(m_npp, node, "exists")) {
    __exc(m_npp, "readTextFile: File %s does not exists", path.c_str());
    return true;
  }
  if (get_bool_property(m_npp, node, "isDir")) {
    __exc(m_npp, "readTextFile: Can not read directory %s as text file", path.c_str());
    return true;
  }
  return false;
}

bool CorvaneFileIO::refusedAsText(const std::string& path) {
  if (!ProbeExistence(path).exists) {
    __exc(m_npp, "readTextFile: File %s does not exists", path.c_str());
    return true;
  }
  if (IsDirectoryPath(path)) {
    __exc(m_npp, "readTextFile: Can not read directory %s as text file", path.c_str());
    return true;
  }
  return false;
}

bool CorvaneFileIO::readFile(const std::string& path, NPVariant* result, bool testedFirst) {
  RegularFile file;
  // Anything but a regular file (a FIFO, a device) could keep the browser
  // waiting or never end; it fails as a file that does not open.
  if (file.OpenForReading(path)) {
    if (!testedFirst && refusedAsText(path)) return false;
    __exc(m_npp, "readTextFile: Can not open file %s for reading", path.c_str());
    return false;
  }
  WholeText text;
  const FileContent::Outcome outcome =
      ReadWholeText(file, file.SizeAtOpen().value_or(0), kLargestText, kBrowserBlocks, &text);
  // Nothing was written: what the close says changes nothing read.
  static_cast<void>(file.Close());
  switch (outcome) {
    case FileContent::Outcome::complete:
      SetStringResultBlockOfLength(result, text.block, text.textLength);
      return true;
    case FileContent::Outcome::readError:
      // Part of a file is not the file.
      __exc(m_npp, "readTextFile: Can not read file %s", path.c_str());
      return false;
    case FileContent::Outcome::tooLarge:
      __exc(m_npp, "readTextFile: File %s is too large", path.c_str());
      return false;
    case FileContent::Outcome::noMemory:
      __exc(m_npp, "readTextFile: Can not allocate memory");
      return false;
  }
  return false;
}
