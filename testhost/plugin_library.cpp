/*
 * Loads a plug-in library and drives its exported functions, found by name through symbol(). The
 * handler table starts zeroed and is filled by a successful initialize(), which also arms the
 * shutdown call in the destructor. After a failed load the handle is null, so lookups give null
 * and initialize() answers NPERR_INVALID_PLUGIN_ERROR.
 */
#include "testhost/plugin_library.h"

#include <cstring>

#include "testhost/host.h"
#include "tests/support/test_support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace testhost {

PluginLibrary::PluginLibrary(const std::string& path) {
  std::memset(&m_browser, 0, sizeof m_browser);
  std::memset(&m_funcs, 0, sizeof m_funcs);
#if defined(_WIN32)
  // The build hands over Linux paths.
  m_handle = LoadLibraryW(testsupport::WideWindowsPath(path).c_str());
#else
  // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
  // library's symbols out of the lookups of libraries loaded afterwards.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

PluginLibrary::~PluginLibrary() {
  if (m_initialized) {
    if (auto shutdown = reinterpret_cast<NP_ShutdownFunc>(symbol("NP_Shutdown"))) shutdown();
  }
}

void* PluginLibrary::symbol(const char* name) const {
  if (m_handle == nullptr) return nullptr;
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
  return dlsym(m_handle, name);
#endif
}

NPError PluginLibrary::initialize(const NPNetscapeFuncs* browser) {
  // Kept in a member, so the address given to the plug-in stays valid after this call.
  m_browser = browser ? *browser : Host::get().table();
  // A refused initialisation leaves the handlers of the last good one.
  NPPluginFuncs funcs;
  std::memset(&funcs, 0, sizeof funcs);
  funcs.size = sizeof funcs;
  auto init = reinterpret_cast<NP_InitializeFunc>(symbol("NP_Initialize"));
  if (init == nullptr) return NPERR_INVALID_PLUGIN_ERROR;
#if defined(CORVANE_ENTRY_GETENTRYPOINTS)
  auto entry = reinterpret_cast<NP_GetEntryPointsFunc>(symbol("NP_GetEntryPoints"));
  if (entry == nullptr) return NPERR_INVALID_PLUGIN_ERROR;
  NPError err = entry(&funcs);
  if (err == NPERR_NO_ERROR) err = init(&m_browser);
#else
  NPError err = init(&m_browser, &funcs);
#endif
  if (err == NPERR_NO_ERROR) {
    m_funcs = funcs;
    m_initialized = true;
  }
  return err;
}

}  // namespace testhost
