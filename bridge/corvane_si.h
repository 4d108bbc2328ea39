// The bridge's worker: binds the connector, starts its server and the
// accepting threads, hands script the queued commands and passes each result
// back, and keeps the outcome of the last operation for script to read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bridge/accepting_threads.h"
#include "bridge/command_queue.h"
#include "bridge/connector.h"
#include "npapi/npapi.h"

class CorvaneSI {
 public:
  explicit CorvaneSI(NPP npp);
  ~CorvaneSI();
  CorvaneSI(const CorvaneSI&) = delete;
  CorvaneSI& operator=(const CorvaneSI&) = delete;

  bool initServer(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool stopServer(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool queryForCommands(const NPVariant* args, uint32_t argCount, NPVariant* result);
  bool setCommandResult(const NPVariant* args, uint32_t argCount, NPVariant* result);

  bool errorCode(NPVariant* result);
  bool errorDescription(NPVariant* result);
  bool browserProcessId(NPVariant* result);

  bool startAcceptingThread();

 private:
  bool isBound() const { return m_library != nullptr; }
  // The not-loaded rule: false, with the outcome set and nothing raised.
  bool notLoaded();
  void setOutcome(int32_t code, std::string description);
  bool failInit(int32_t code, std::string description);
  bool failSetCommandResult(std::string description);

  NPP m_npp;
  int32_t m_errorCode = 0;
  std::string m_errorDescription = "OK";
  std::shared_ptr<CommandQueue> m_queue;
  ConnectorFunctions m_connector{};
  void* m_library = nullptr;
  AcceptingThreads m_threads;
};
