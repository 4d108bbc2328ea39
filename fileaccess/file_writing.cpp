#include <cstdio>
#include <string>

#include "fileaccess/base64.h"
#include "fileaccess/charset.h"
#include "fileaccess/corvane_file_io.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "platform/file_open.h"

namespace {

// What a writing method says when it refuses a call; "%s" is the node's path.
struct Refusals {
  const char* directory;
  const char* unwritable;
  const char* argument;
};

// The node's path when the method may write there and its second argument is
// a string; otherwise raises the refusal and gives false. The node comes
// first, so a directory with a bad second argument is reported as a
// directory. Asking a missing path whether it is writable creates it, which
// a method that replaces the content has no need for.
bool AcceptTarget(NPP npp, NPObject* node, const NPVariant* args, uint32_t argCount,
                  bool askMissingPath, const Refusals& say, std::string* path) {
  *path = get_str_property(npp, node, "path");
  const bool exists = get_bool_property(npp, node, "exists");
  if (exists && get_bool_property(npp, node, "isDir")) {
    __exc(npp, say.directory, path->c_str());
    return false;
  }
  if ((exists || askMissingPath) && !get_bool_property(npp, node, "isWritable")) {
    __exc(npp, say.unwritable, path->c_str());
    return false;
  }
  if (argCount < 2 || !IsString(args[1])) {
    __exc(npp, "%s", say.argument);
    return false;
  }
  return true;
}

}  // namespace

bool CorvaneFileIO::writeTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, "writeTextFile");
  if (node == nullptr) return false;
  static const Refusals say = {"writeTextFile: Can not write text to directory %s",
                               "writeTextFile: Can not write to file %s",
                               "writeTextFile: Argument 2 must be string"};
  return GuardedCall([&] {
    std::string path;
    if (!AcceptTarget(m_npp, node, args, argCount, false, say, &path)) return false;
    return writeFile(path, StringValue(args[1]), result, true);
  });
}

bool CorvaneFileIO::appendTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, "appendTextFile");
  if (node == nullptr) return false;
  static const Refusals say = {"appendTextFile: can not write text to directory %s",
                               "appendTextFile: Can not write to file %s",
                               "appendTextFile: Argument 2 must be string"};
  return GuardedCall([&] {
    std::string path;
    if (!AcceptTarget(m_npp, node, args, argCount, true, say, &path)) return false;
    return writeFile(path, StringValue(args[1]), result, false);
  });
}

bool CorvaneFileIO::writeBase64ToFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, "writeBase64ToFile");
  if (node == nullptr) return false;
  static const Refusals say = {"writeBase64ToFile: can not write data to directory %s",
                               "writeBase64ToFile: Can not write to file %s",
                               "writeBase64ToFile: Argument 2 must be string"};
  return GuardedCall([&] {
    std::string path;
    if (!AcceptTarget(m_npp, node, args, argCount, true, say, &path)) return false;
    const NPString& text = args[1].value.stringValue;
    return writeFile(path, decode_b64(text.UTF8Characters, text.UTF8Length), result, false);
  });
}

bool CorvaneFileIO::writeFile(const std::string& path, const std::string& data, NPVariant* result,
                              bool flag) {
  FILE* file = OpenFile(path, flag ? "wb" : "ab");
  // Every caller's open failure names writeTextFile, the writer's own name.
  if (file == nullptr) {
    __exc(m_npp, "writeTextFile: Can not open file %s for writing", path.c_str());
    return false;
  }
  bool written = !flag || std::fwrite(kUTF8ByteOrderMark, 1, kUTF8ByteOrderMarkSize, file) ==
                              kUTF8ByteOrderMarkSize;
  written = written && std::fwrite(data.data(), 1, data.size(), file) == data.size();
  // Buffered bytes meet a full disk only here, so the close decides as well.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    __exc(m_npp, "writeTextFile: Can not write to file %s", path.c_str());
    return false;
  }
  SetVoidResult(result);
  return true;
}
