// The connector library's C interface: plain C functions with the default
// calling convention, exported by their undecorated names.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define CORVANE_CONNECTOR_CALL __cdecl
#else
#define CORVANE_CONNECTOR_CALL
#endif

extern "C" {

// One command as getCommand hands it over; the text stays the connector's
// until freeCommand.
struct ConnectorCommand {
  int32_t clientId;
  char* command;
};

typedef int(CORVANE_CONNECTOR_CALL* ConnectorGetErrorDescriptionFn)(char** text);
typedef int(CORVANE_CONNECTOR_CALL* ConnectorFreeErrorDescriptionFn)(char** text);
typedef int(CORVANE_CONNECTOR_CALL* ConnectorGetErrorCodeFn)();
typedef int32_t(CORVANE_CONNECTOR_CALL* ConnectorGetBrowserProcessIdFn)();
typedef int(CORVANE_CONNECTOR_CALL* ConnectorStartServerFn)(const char* pipeName, const char* mode);
typedef int(CORVANE_CONNECTOR_CALL* ConnectorStopServerFn)();
typedef int(CORVANE_CONNECTOR_CALL* ConnectorGetCommandFn)(ConnectorCommand* command);
typedef int(CORVANE_CONNECTOR_CALL* ConnectorFreeCommandFn)(ConnectorCommand* command);
typedef int(CORVANE_CONNECTOR_CALL* ConnectorSetCommandResultFn)(int32_t clientId,
                                                                 const char* response);

}  // extern "C"

// The connector's mode argument of startServer.
inline constexpr const char kConnectorMode[] = "cr";
