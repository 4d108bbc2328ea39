/*
 * Stands in for the browser by filling a function table that the framework calls through. One
 * global counts window references as they are taken and released, and another collects raised
 * texts until they are fetched. Install has to run before the framework calls the browser.
 */
#include "tests/fuzz/fake_browser.h"

#include <cstdlib>
#include <cstring>

#include "framework/npn.h"

namespace fuzzbrowser {

namespace {

NPObject gWindow{};
NPP_t gInstance{};
int gWindowReferences = 0;
std::vector<std::string> gExceptions;

NPError GetValue(NPP, NPNVariable variable, void* value) {
  if (variable != NPNVWindowNPObject) return NPERR_GENERIC_ERROR;
  ++gWindowReferences;
  *static_cast<NPObject**>(value) = &gWindow;
  return NPERR_NO_ERROR;
}

NPObject* RetainObject(NPObject* object) {
  if (object == &gWindow) ++gWindowReferences;
  return object;
}

void ReleaseObject(NPObject* object) {
  if (object == &gWindow) --gWindowReferences;
}

void SetException(NPObject* object, const NPUTF8* message) {
  // Script sees the text only when it is raised on the window it asked for.
  if (object != &gWindow || gWindowReferences <= 0) std::abort();
  gExceptions.push_back(message ? message : "");
}

// malloc(0) may return null, which a caller would take for a lack of memory, so a request for 0
// bytes gets 1.
void* MemAlloc(uint32_t size) { return std::malloc(size == 0 ? 1 : size); }
void MemFree(void* block) { std::free(block); }

}  // namespace

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  NPNetscapeFuncs table;
  // Entries not set below stay null, so only the six functions given here can be called.
  std::memset(&table, 0, sizeof table);
  table.size = sizeof table;
  table.version = 27;
  table.getvalue = GetValue;
  table.retainobject = RetainObject;
  table.releaseobject = ReleaseObject;
  table.setexception = SetException;
  table.memalloc = MemAlloc;
  table.memfree = MemFree;
  CopyBrowserFuncs(&table);
}

NPP Instance() { return &gInstance; }

std::vector<std::string> TakeExceptions() {
  std::vector<std::string> taken;
  // Swapping empties the shared list, so texts from one run do not show up in the next.
  taken.swap(gExceptions);
  return taken;
}

int WindowReferencesHeld() { return gWindowReferences; }

}  // namespace fuzzbrowser
