#include <optional>
#include <string>

#include "fileaccess/core/base64.h"
#include "fileaccess/core/kept_write.h"
#include "fileaccess/corvane_file_io.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"

namespace {

// The writers' shared failure, whichever of them was called.
constexpr char kWriteFailed[] = "writeTextFile: Can not write to file %s";

// What a writing method says when it refuses a call; "%s" is the node's path.
struct Refusals {
  const char* directory;
  const char* unwritable;
  const char* argument;
};

bool RefuseArgument(NPP npp, const NPVariant* args, uint32_t argCount, const Refusals& say) {
  if (argCount >= 2 && IsString(args[1])) return false;
  __exc(npp, "%s", say.argument);
  return true;
}

// The node's path when the method may write there and its second argument is
// a string; otherwise raises the refusal and gives false. The node comes
// first, so a directory with a bad second argument is reported as a
// directory. Asking a missing path whether it is writable creates it, which
// a method that replaces the content has no need for, and which a call that
// fails on its argument must not leave behind: then the argument comes first.
bool AcceptTarget(NPP npp, NPObject* node, const NPVariant* args, uint32_t argCount,
                  bool askMissingPath, const Refusals& say, std::string* path) {
  *path = get_str_property(npp, node, "path");
  const bool exists = get_bool_property(npp, node, "exists");
  if (exists && get_bool_property(npp, node, "isDir")) {
    __exc(npp, say.directory, path->c_str());
    return false;
  }
  const bool askingCanCreate = !exists && askMissingPath;
  if (askingCanCreate && RefuseArgument(npp, args, argCount, say)) return false;
  if ((exists || askMissingPath) && !get_bool_property(npp, node, "isWritable")) {
    __exc(npp, say.unwritable, path->c_str());
    return false;
  }
  return askingCanCreate || !RefuseArgument(npp, args, argCount, say);
}

const NPString& Text(const NPVariant& argument) { return argument.value.stringValue; }

// The script string as the browser holds it, written from there.
NewContent Replaced(const NPString& text, std::optional<B64Blocks>*) {
  return NewContent(WriteMode::replaceWithMark, text.UTF8Characters, text.UTF8Length);
}

NewContent Appended(const NPString& text, std::optional<B64Blocks>*) {
  return NewContent(WriteMode::append, text.UTF8Characters, text.UTF8Length);
}

// Decoded as it is written, one block at a time, so that the bytes never lie
// whole in memory beside the text; the decoder lives in the caller's frame
// for as long as the write reads from it.
NewContent Decoded(const NPString& text, std::optional<B64Blocks>* decoder) {
  decoder->emplace(text.UTF8Characters, text.UTF8Length);
  return NewContent(**decoder);
}

}  // namespace

// What tells the three writers apart; the rest of a write is the same.
struct CorvaneFileIO::Writer {
  const char* name;
  Refusals say;
  // See AcceptTarget: whether a missing path is asked if it is writable.
  bool askMissingPath;
  NewContent (*content)(const NPString& text, std::optional<B64Blocks>* decoder);
};

namespace {

const CorvaneFileIO::Writer kTextWriter = {
    "writeTextFile",
    {"writeTextFile: Can not write text to directory %s", kWriteFailed,
     "writeTextFile: Argument 2 must be string"},
    false,
    Replaced};

const CorvaneFileIO::Writer kAppender = {
    "appendTextFile",
    {"appendTextFile: can not write text to directory %s",
     "appendTextFile: Can not write to file %s", "appendTextFile: Argument 2 must be string"},
    true,
    Appended};

const CorvaneFileIO::Writer kBase64Writer = {
    "writeBase64ToFile",
    {"writeBase64ToFile: can not write data to directory %s",
     "writeBase64ToFile: Can not write to file %s", "writeBase64ToFile: Argument 2 must be string"},
    true,
    Decoded};

}  // namespace

bool CorvaneFileIO::writeTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  return writeNode(kTextWriter, args, argCount, result);
}

bool CorvaneFileIO::appendTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  return writeNode(kAppender, args, argCount, result);
}

bool CorvaneFileIO::writeBase64ToFile(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  return writeNode(kBase64Writer, args, argCount, result);
}

bool CorvaneFileIO::writeNode(const Writer& writer, const NPVariant* args, uint32_t argCount,
                              NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, writer.name);
  if (node == nullptr) return false;
  return GuardedCall([&] {
    std::string path;
    if (!AcceptTarget(m_npp, node, args, argCount, writer.askMissingPath, writer.say, &path)) {
      return false;
    }
    std::optional<B64Blocks> decoder;
    return writeFile(path, writer.content(Text(args[1]), &decoder), result);
  });
}

bool CorvaneFileIO::writeFile(const std::string& path, const NewContent& content,
                              NPVariant* result) {
  // Every caller's failure names writeTextFile, the writer's own name.
  switch (WriteKeepingOldContent(path, content)) {
    case WriteOutcome::written:
      SetVoidResult(result);
      return true;
    case WriteOutcome::notOpened:
      __exc(m_npp, "writeTextFile: Can not open file %s for writing", path.c_str());
      return false;
    case WriteOutcome::notWritten:
      __exc(m_npp, kWriteFailed, path.c_str());
      return false;
  }
  return false;
}
