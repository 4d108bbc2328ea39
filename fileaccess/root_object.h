// The file-access plug-in's root object: what script gets from the embedded
// element. It only recognises method names; the worker does the work.
#pragma once

#include <iterator>

#include "fileaccess/corvane_file_io.h"
#include "framework/member_table.h"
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

  MemberTable<ScriptMethod<CorvaneFileIO>, std::size(kMethods)> m_methods{kMethods};
  MemberTable<ScriptProperty<ScriptablePluginObject>, std::size(kProperties)> m_properties{
      kProperties};
  CorvaneFileIO m_fileio;
};
