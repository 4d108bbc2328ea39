// A plug-in library loaded as a browser loads it: by its exported entry
// points only.
#pragma once

#include <string>

#include "npapi/npapi.h"

namespace testhost {

class PluginLibrary {
 public:
  // Loads the library; does not initialise it.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();  // NP_Shutdown when initialised; the library stays mapped

  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool loaded() const { return m_handle != nullptr; }
  void* symbol(const char* name) const;

  // The platform's load sequence with the host's table (or `browser` when
  // given): NP_GetEntryPoints then NP_Initialize on Windows and macOS, the
  // two-table NP_Initialize on Linux. Returns the first error.
  NPError initialize(const NPNetscapeFuncs* browser = nullptr);

  NPPluginFuncs& funcs() { return m_funcs; }

 private:
  void* m_handle = nullptr;
  bool m_initialized = false;
  NPNetscapeFuncs m_browser;
  NPPluginFuncs m_funcs;
};

// The plug-in under test and its MIME type; each test program's build
// defines them (see corvane_scenario_test).
const char* PluginUnderTest();
const char* MimeTypeUnderTest();

}  // namespace testhost
