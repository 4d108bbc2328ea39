/*
 * Carries commands from the connector to script and results from script back to the connector.
 * initServer must come first: it binds the library, starts the server and then the accepting
 * thread, which shares the command queue with this object. Script then drains the queue through
 * queryForCommands and answers through setCommandResult. The operations that need the library
 * check the binding first, and failures are recorded in one code and text that errorCode and
 * errorDescription read back.
 */
#include "bridge/corvane_si.h"

#include <utility>

#include "bridge/command_poll.h"
#include "bridge/script_arguments.h"
#include "framework/log.h"
#include "framework/npn.h"
#include "framework/properties.h"
#include "framework/script_values.h"

namespace {

// How long destruction waits, after the connector's stopServer, for the
// accepting threads to leave getCommand. A thread still inside then keeps
// the queue alive on its own; the browser's thread does not hang on it.
constexpr unsigned kThreadEndWaitMs = 2000;

std::string StartServerErrorText(const ConnectorFunctions& connector, int code) {
  char* text = nullptr;
  connector.getErrorDescription(&text);
  // The text is copied before freeErrorDescription releases it; the initial null makes a call that
  // supplies no text read as an empty reason.
  const std::string reason = text != nullptr ? text : "";
  connector.freeErrorDescription(&text);
  return "startServer error " + std::to_string(code) + " " + reason;
}

}  // namespace

CorvaneSI::CorvaneSI(NPP npp) : m_npp(npp), m_queue(std::make_shared<CommandQueue>()) {}

CorvaneSI::~CorvaneSI() {
  // The server is stopped before the wait, because the accepting threads are expected to leave
  // getCommand after it. The queue is cleared last, after the threads had their time to end.
  if (isBound()) {
    m_connector.stopServer();
    m_threads.WaitForEnd(kThreadEndWaitMs);
  }
  m_queue->Clear();
}

void CorvaneSI::setOutcome(int32_t code, std::string description) {
  m_errorCode = code;
  m_errorDescription = std::move(description);
}

bool CorvaneSI::notLoaded() {
  setOutcome(-1, "Connector library was not loaded!");
  return false;
}

bool CorvaneSI::failInit(int32_t code, std::string description) {
  setOutcome(code, std::move(description));
  __exc(m_npp, "CorvaneSI::initServer() %s", m_errorDescription.c_str());
  return false;
}

bool CorvaneSI::failSetCommandResult(std::string description) {
  setOutcome(-1, std::move(description));
  __exc(m_npp, "CorvaneSI::setCommandResult() %s", m_errorDescription.c_str());
  return false;
}

bool CorvaneSI::initServer(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  // A library once bound is kept for later calls. A failed bind leaves m_library null, so the next
  // initServer looks for the library again.
  if (!isBound()) {
    m_library = BindConnector(ConnectorPath(), &m_connector);
    if (!isBound())
      return failInit(-1, "Can not find connector library! Path is " + ConnectorPath());
  }
  std::string pipeName;
  // The pipe name counts only as a sole argument: no argument, two or more, void or null all start
  // the server with an empty name, while a sole number or object is refused.
  if (argCount == 1) {
    if (IsString(args[0])) {
      pipeName = StringValue(args[0]);
    } else if (!IsVoidOrNull(args[0])) {
      return failInit(
          -1, std::string("Expecting accepting pipe name, argument type is ") + TypeName(args[0]));
    }
  }
  const int started = m_connector.startServer(pipeName.c_str(), kConnectorMode);
  m_errorCode = started;
  if (started != 0) return failInit(started, StartServerErrorText(m_connector, started));
  if (!startAcceptingThread()) return failInit(-1, "startAcceptingThread error");
  setOutcome(0, "OK");
  SetVoidResult(result);
  return true;
}

bool CorvaneSI::startAcceptingThread() {
  if (m_threads.Start(m_queue, AcceptingConnector{m_connector.getCommand, m_connector.freeCommand}))
    return true;
  m_errorCode = -1;
  return false;
}

bool CorvaneSI::stopServer(const NPVariant*, uint32_t, NPVariant* result) {
  if (!isBound()) return notLoaded();
  m_connector.stopServer();
  SetVoidResult(result);
  return true;
}

bool CorvaneSI::queryForCommands(const NPVariant*, uint32_t, NPVariant* result) {
  if (!isBound()) return notLoaded();
  // The text is built in memory from NPN_MemAlloc because the browser takes over a returned string
  // and frees it with its own allocator.
  const PollText text = Poll(*m_queue, NPN_MemAlloc);
  if (text.block == nullptr) {
    // Nothing was handed over: the commands wait for the next poll.
    setOutcome(-1, "Can not allocate memory");
    __exc(m_npp, "CorvaneSI::queryForCommands() %s", m_errorDescription.c_str());
    return false;
  }
  SetStringResultBlockOfLength(result, text.block, text.length);
  return true;
}

bool CorvaneSI::setCommandResult(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  if (!isBound()) return notLoaded();
  if (argCount != 2)
    return failSetCommandResult("Expecting clientId and response string as arguments");
  int32_t clientId = 0;
  if (args[0].type == NPVariantType_Int32) {
    clientId = args[0].value.intValue;
  } else if (args[0].type == NPVariantType_Double) {
    // Script numbers may arrive as doubles even when whole, so both numeric types are accepted.
    clientId = ClientIdFromDouble(args[0].value.doubleValue);
  } else {
    return failSetCommandResult("Expecting clientId as first argument");
  }
  if (!IsString(args[1]))
    return failSetCommandResult("Expecting response string as second argument");
  const std::string response = StringValue(args[1]);
  // Script sees the call succeed whatever the connector answers; the connector's code is left for
  // errorCode, and the description stays as it was.
  m_errorCode = m_connector.setCommandResult(clientId, response.c_str());
  SetVoidResult(result);
  return true;
}

bool CorvaneSI::errorCode(NPVariant* result) {
  SetInt32Result(result, m_errorCode);
  return true;
}

bool CorvaneSI::errorDescription(NPVariant* result) {
  if (SetStringResult(result, m_errorDescription)) return true;
  return RefusePropertyWithoutMemory(m_npp);
}

bool CorvaneSI::browserProcessId(NPVariant* result) {
  if (!isBound()) return notLoaded();
  SetInt32Result(result, m_connector.getBrowserProcessId());
  return true;
}
