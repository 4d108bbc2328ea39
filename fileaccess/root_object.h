// The file-access plug-in's root object: what script gets from the embedded
// element. It only recognises method names; the worker does the work.
#pragma once

#include "fileaccess/corvane_file_io.h"
#include "framework/script_object.h"

class ScriptablePluginObject : public ScriptObject<ScriptablePluginObject> {
 public:
  explicit ScriptablePluginObject(NPP npp);

 private:
  friend class ScriptObject<ScriptablePluginObject>;

  CorvaneFileIO& MethodTarget() { return m_fileio; }
  bool MayCall();
  bool GetLastError(NPVariant* result);

  // Script names and the worker members that carry them.
  static constexpr ScriptMethod<CorvaneFileIO> kMethods[] = {
      {"openNode", &CorvaneFileIO::openNode},
      {"readTextFile", &CorvaneFileIO::readTextFile},
      {"writeTextFile", &CorvaneFileIO::writeTextFile},
      {"appendTextFile", &CorvaneFileIO::appendTextFile},
      {"getNodesInDir", &CorvaneFileIO::getNodesInDir},
      {"getDefaultDir", &CorvaneFileIO::getDefaultDir},
      {"makeDirectory", &CorvaneFileIO::makeDirectory},
      {"writeBase64ToFile", &CorvaneFileIO::writeBase64ToFile},
  };

  // The one property, beside the methods: what the last failed call said, for
  // browsers that throw a generic text of their own instead.
  static constexpr ScriptProperty<ScriptablePluginObject> kProperties[] = {
      {"lastError", &ScriptablePluginObject::GetLastError},
  };

  CorvaneFileIO m_fileio;
};
