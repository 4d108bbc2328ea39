// The bridge in the stand-in browser with the test connector. The registry
// value is machine-wide for the whole Wine prefix, and ctest runs test cases
// as parallel processes, so each scenario holds a named mutex from setting
// the value until its plug-in instance is gone.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testhost/scenario.h"
#include "tests/bridge/command_list_reader.h"
#include "tests/support/test_support.h"

namespace bridgetest {

using testhost::Outcome;
using testhost::Value;

// The test connector's controls, resolved in the library the plug-in binds.
struct ConnectorControls {
  explicit ConnectorControls(const std::string& folder);

  HMODULE module;
  void (*pushCommand)(int32_t clientId, const char* text);
  void (*failGetCommand)(int code);
  void (*holdOnStop)(int on);
  int (*awaitWaiting)(int count, int milliseconds);
  int (*awaitAllFreed)(int milliseconds);
  int (*awaitFreedCommands)(int count, int milliseconds);
  int (*nullCommands)();
  int (*serversStarted)();
  int32_t (*lastResultClient)();
  void (*lastResultText)(char* buffer, int size);

  std::string lastResult() const;
};

using testsupport::WindowsPath;
void SetConnectorFolder(const std::string& windowsFolder);
void RemoveConnectorFolder();

// The folders that hold the two test connectors, as the registry names them.
std::string FullConnectorFolder();
std::string LackingConnectorFolder();

class Bridge : public testhost::Scenario {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A pipe name that no other test process uses.
  static std::string NewPipeName();

  Outcome call(const char* method, const std::vector<Value>& args = {}) {
    return testhost::Call(root, method, args);
  }
  int32_t errorCode() { return testhost::Get(root, "errorCode").value.asInt(); }
  std::string errorDescription() {
    return testhost::Get(root, "errorDescription").value.asString();
  }
  // initServer on a fresh pipe, which must succeed.
  void startServer();
  // Polls queryForCommands until `count` items arrived (10 s at most).
  std::vector<CommandItem> pollItems(size_t count);
  // Pushes commands into the connector and waits until the accepting thread
  // has queued every one.
  void deliver(const std::vector<CommandItem>& commands);

  ConnectorControls connector{FullConnectorFolder()};
  testsupport::TempDir dir;

 private:
  HANDLE m_registryLock = nullptr;
};

// The plug-in's log for one scenario, switched on for its scope.
class LogCapture {
 public:
  explicit LogCapture(const std::string& path, bool debug = false);
  std::string text() const { return testsupport::ReadWholeFile(m_path); }

 private:
  std::string m_path;
  testsupport::ScopedEnv m_log;
  testsupport::ScopedEnv m_file;
  testsupport::ScopedEnv m_level;
};

size_t CountOf(const std::string& text, const std::string& part);

}  // namespace bridgetest
