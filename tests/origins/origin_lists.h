// The allowed-origins lists of the system the test runs on, written where the
// plug-ins look for them: files under a private XDG_CONFIG_HOME (a private
// HOME's Library/Application Support in the macOS entry style) and in
// /etc/corvane (only inside a private mount namespace), or registry values
// written with the system's reg tool in both registry views.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace origins_test {

class OriginLists {
 public:
  OriginLists();
  ~OriginLists();  // removes every list it wrote

  void writeUser(const std::vector<std::string>& entries);
  // A list that exists but that no reader can take.
  void writeUnreadableUser();
  // False when this process cannot write the machine's list (not inside the
  // namespace that the machine's run sets up).
  bool machineWritable();
  // The 64-bit registry view, or the 32-bit one (Wow6432Node) on Windows.
  void writeMachine(const std::vector<std::string>& entries, bool view32 = false);
  void removeAll();

 private:
#if !defined(_WIN32)
  std::string userList() const;
#endif

  testsupport::TempDir m_config;
  testsupport::ScopedEnv m_xdg;
  testsupport::ScopedEnv m_home;
};

}  // namespace origins_test
