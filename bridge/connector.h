// Finding the connector library through the registry and binding its nine
// functions.
#pragma once

#include <string>

#include "bridge/connector_api.h"

struct ConnectorFunctions {
  ConnectorGetErrorDescriptionFn getErrorDescription;
  ConnectorFreeErrorDescriptionFn freeErrorDescription;
  ConnectorGetErrorCodeFn getErrorCode;
  ConnectorGetBrowserProcessIdFn getBrowserProcessId;
  ConnectorStartServerFn startServer;
  ConnectorStopServerFn stopServer;
  ConnectorGetCommandFn getCommand;
  ConnectorFreeCommandFn freeCommand;
  ConnectorSetCommandResultFn setCommandResult;
};

// The folder the product's installer recorded, with the library's file name;
// empty (after a log record) when the registry does not tell.
std::string ConnectorPath();

// Loads the library at `path` and resolves the nine functions in their order,
// stopping at the first missing one. The library handle when all resolved,
// else null; a loaded library is never unloaded.
void* BindConnector(const std::string& path, ConnectorFunctions* functions);
