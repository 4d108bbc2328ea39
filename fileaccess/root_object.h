// The file-access plug-in's root object: what script gets from the embedded
// element. It only recognises method names; the worker does the work.
#pragma once

#include <iterator>

#include "fileaccess/corvane_file_io.h"
#include "framework/scriptable_object.h"

class ScriptablePluginObject : public ScriptablePluginObjectBase {
 public:
  explicit ScriptablePluginObject(NPP npp);

  bool HasMethod(NPIdentifier name) override;
  bool Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
              NPVariant* result) override;
  bool InvokeDefault(const NPVariant* args, uint32_t argCount, NPVariant* result) override;
  bool HasProperty(NPIdentifier name) override;
  bool GetProperty(NPIdentifier name, NPVariant* result) override;

 private:
  struct Method {
    const char* name;
    bool (CorvaneFileIO::*call)(const NPVariant* args, uint32_t argCount, NPVariant* result);
  };
  // Script names and the worker members that carry them, in the order the
  // identifiers are fetched.
  static constexpr Method kMethods[] = {
      {"openNode", &CorvaneFileIO::openNode},
      {"readTextFile", &CorvaneFileIO::readTextFile},
      {"writeTextFile", &CorvaneFileIO::writeTextFile},
      {"appendTextFile", &CorvaneFileIO::appendTextFile},
      {"writeBase64ToFile", &CorvaneFileIO::writeBase64ToFile},
  };
  static constexpr size_t kMethodCount = std::size(kMethods);

  // The index into kMethods of the browser's identifier, or kMethodCount.
  size_t Find(NPIdentifier name) const;

  NPIdentifier m_methodIds[kMethodCount];
  CorvaneFileIO m_fileio;
};
