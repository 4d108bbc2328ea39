// The worker behind the file-access root object: one member per script
// method, each taking the script arguments and answering the browser. It keeps
// nothing between calls; every file is opened and closed within one call.
#pragma once

#include <string>

#include "fileaccess/core/kept_write.h"
#include "npapi/npapi.h"

class CorvaneFileIO {
 public:
  explicit CorvaneFileIO(NPP npp) : m_npp(npp) {}

  bool openNode(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool readTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool writeTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool appendTextFile(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool writeBase64ToFile(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool getNodesInDir(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool getDefaultDir(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool makeDirectory(const NPVariant* args, uint32_t argCount, NPVariant* result);

  // What tells one writing method from another, one entry per method.
  struct Writer;

 private:
  // The first argument when it is an object with "exists", "path" and
  // "isDir" (borrowed); otherwise raises "<operation>: Expecting node object as
  // argument" and gives null.
  NPObject* m_getNodeobj(const NPVariant* args, uint32_t argCount, const char* operation);

  // Where the node was not tested before (NodeArgument's TestsOnlyItsPath),
  // a failed open tests the path to tell a missing one or a folder.
  bool readFile(const std::string& path, NPVariant* result, bool testedFirst = true);
  // Raises the refusal of a missing path or a folder, its answers taken from
  // the node's properties or from the path itself; true when it raised one.
  bool refusedAsText(NPObject* node, const std::string& path);
  bool refusedAsText(const std::string& path);
  bool writeNode(const Writer& writer, const NPVariant* args, uint32_t argCount, NPVariant* result);
  // The content's bytes are the caller's (the script string where the
  // browser holds it, or decoded data as the decoder makes it), written
  // without a copy.
  bool writeFile(const std::string& path, const NewContent& content, NPVariant* result);

  NPP m_npp;
};
