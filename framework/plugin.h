// One CPlugin per embedded object: it declares the instance windowless and
// owns the instance's reference to its root object.
#pragma once

#include "framework/origin_verdict.h"
#include "npapi/npapi.h"

class CPlugin {
 public:
  explicit CPlugin(NPP instance);
  ~CPlugin();

  CPlugin(const CPlugin&) = delete;
  CPlugin& operator=(const CPlugin&) = delete;

  bool init(NPWindow* window);
  void shut();
  bool isInitialized() const { return m_initialized; }
  int16_t handleEvent(void* event);

  // A new reference to the root object for each caller; the object is made on
  // the first request and again after a failed attempt.
  NPObject* GetScriptableObject();

  // Whether the page may use the plug-in, decided when the instance was made.
  const OriginVerdict& originVerdict() const { return m_originVerdict; }

  static const char* GetMIMEDescription();
  static const char* GetNameString();
  static const char* GetPluginDescriptionString();

 private:
  NPP m_instance;
  // Kept as the browser gave it, never dereferenced: a windowless instance
  // draws nothing, yet the handler contract hands the window over.
  NPWindow* m_window = nullptr;
  bool m_initialized = false;
  NPObject* m_rootObject = nullptr;
  OriginVerdict m_originVerdict;
};
