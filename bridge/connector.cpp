/*
 * Finds the connector library's path in the registry, loads the library and fills a table of
 * function pointers from its exports. BindConnector takes the path that ConnectorPath builds. A
 * non-null handle from it means the whole table resolved, so that handle is what tells a caller
 * the pointers may be called.
 */
#include "bridge/connector.h"

#include "framework/log.h"
#include "platform/library.h"
#include "platform/registry.h"

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function* slot) {
  *slot = reinterpret_cast<Function>(LibrarySymbol(library, name));
  return *slot != nullptr;
}

bool ResolveAll(void* library, ConnectorFunctions* f) {
  // The chain ends at the first export that is missing: its slot becomes null and the later slots
  // keep whatever they held before.
  return Resolve(library, "getErrorDescription", &f->getErrorDescription) &&
         Resolve(library, "freeErrorDescription", &f->freeErrorDescription) &&
         Resolve(library, "getErrorCode", &f->getErrorCode) &&
         Resolve(library, "getBrowserProcessId", &f->getBrowserProcessId) &&
         Resolve(library, "startServer", &f->startServer) &&
         Resolve(library, "stopServer", &f->stopServer) &&
         Resolve(library, "getCommand", &f->getCommand) &&
         Resolve(library, "freeCommand", &f->freeCommand) &&
         Resolve(library, "setCommandResult", &f->setCommandResult);
}

}  // namespace

std::string ConnectorPath() {
  const Result<std::string> folder = ReadMachineText("SOFTWARE\\Ostrel\\Corvane", "PathExe");
  if (!folder) {
    __logerr("CorvanePlugin RegOpenKeyEx failed e=%d", folder.error().value());
    return std::string();
  }
  return *folder + "\\corvaneFirefoxConnector.dll";
}

void* BindConnector(const std::string& path, ConnectorFunctions* functions) {
  void* library = LoadLibraryAt(path);
  if (library == nullptr || !ResolveAll(library, functions)) return nullptr;
  return library;
}
