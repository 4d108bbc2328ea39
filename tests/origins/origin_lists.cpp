/*
 * Puts allowed-origins lists in place for a test and clears them away again, with reg commands on
 * Windows and with plain files elsewhere. The constructor points both environment variables at one
 * temporary folder and then clears the lists it may write; the destructor clears them once more
 * while that folder's path is still at hand. Outside Windows, machineWritable decides whether the
 * machine's list is touched at all, both in writing and in clearing.
 */
#include "tests/origins/origin_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace origins_test {

namespace {

#if defined(_WIN32)
// As an administrator writes the lists: with the reg tool.
void Reg(const std::string& arguments) {
  const std::string command = "reg " + arguments + " >NUL 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// reg add splits REG_MULTI_SZ data at the two characters \0, so {"a", "b"} becomes a\0b, with no
// separator after the last entry.
std::string Joined(const std::vector<std::string>& entries) {
  std::string data;
  for (size_t i = 0; i < entries.size(); ++i) data += (i ? "\\0" : "") + entries[i];
  return data;
}

void AddList(const char* root, const std::vector<std::string>& entries, const char* view) {
  Reg(std::string("add \"") + root + "\\SOFTWARE\\Ostrel\\Corvane\" /v AllowedOrigins " +
      "/t REG_MULTI_SZ /d \"" + Joined(entries) + "\" /f " + view);
}
#else
const char kMachineFolder[] = "/etc/corvane";

std::string Lines(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& e : entries) text += e + "\n";
  return text;
}
#endif

}  // namespace

OriginLists::OriginLists()
    : m_xdg("XDG_CONFIG_HOME", m_config.path().c_str()), m_home("HOME", m_config.path().c_str()) {
  removeAll();
}

OriginLists::~OriginLists() { removeAll(); }

#if defined(_WIN32)

void OriginLists::writeUser(const std::vector<std::string>& entries) {
  AddList("HKCU", entries, "");
}

void OriginLists::writeUnreadableUser() {
  Reg("add \"HKCU\\SOFTWARE\\Ostrel\\Corvane\" /v AllowedOrigins /t REG_SZ "
      "/d \"https://app.example\" /f");
}

bool OriginLists::machineWritable() { return true; }

void OriginLists::writeMachine(const std::vector<std::string>& entries, bool view32) {
  AddList("HKLM", entries, view32 ? "/reg:32" : "/reg:64");
}

void OriginLists::removeAll() {
  for (const char* place : {"HKCU", "HKLM /reg:32", "HKLM /reg:64"}) {
    const std::string p(place);
    // "HKLM /reg:32" splits into "HKLM" and " /reg:32", whose leading space lets it follow /f
    // directly. The result of the delete is ignored, since the value may not be there.
    const std::string root = p.substr(0, 4);
    const std::string view = p.size() > 4 ? p.substr(4) : "";
    std::system(("reg delete \"" + root + "\\SOFTWARE\\Ostrel\\Corvane\" /v AllowedOrigins /f" +
                 view + " >NUL 2>&1")
                    .c_str());
  }
}

#else

std::string OriginLists::userList() const {
#if defined(CORVANE_MACOS_ENTRY)
  return m_config.path() + "/Library/Application Support/Corvane/allowed-origins";
#else
  return m_config.path() + "/corvane/allowed-origins";
#endif
}

void OriginLists::writeUser(const std::vector<std::string>& entries) {
  const std::string list = userList();
  std::system(("mkdir -p '" + list.substr(0, list.rfind('/')) + "'").c_str());
  testsupport::WriteWholeFile(list, Lines(entries));
}

// Makes a directory where the list file belongs. mkdir -p fails when a file already has that path,
// so a written list must be removed first.
void OriginLists::writeUnreadableUser() {
  const std::string list = userList();
  ASSERT_EQ(std::system(("mkdir -p '" + list + "'").c_str()), 0);
}

// Only inside with_private_etc.sh: the machine's real list is shared with
// every browser and test on the machine, and a root test could write it.
bool OriginLists::machineWritable() {
#if defined(CORVANE_MACOS_ENTRY)
  return false;  // its place, /Library, is not there to lay over
#else
  const char* privateEtc = std::getenv("CORVANE_PRIVATE_ETC");
  if (privateEtc == nullptr || std::string(privateEtc) != "1") return false;
  // Asking also creates a missing folder. When mkdir fails, a folder that is already there still
  // counts if it is writable.
  return mkdir(kMachineFolder, 0755) == 0 || access(kMachineFolder, W_OK) == 0;
#endif
}

void OriginLists::writeMachine(const std::vector<std::string>& entries, bool) {
  ASSERT_TRUE(machineWritable());
  testsupport::WriteWholeFile(std::string(kMachineFolder) + "/allowed-origins", Lines(entries));
}

void OriginLists::removeAll() {
  const std::string user = userList();
  // The user's list is either a file or the directory from writeUnreadableUser; the call that does
  // not fit fails and changes nothing.
  rmdir(user.c_str());
  unlink(user.c_str());
  if (machineWritable()) unlink((std::string(kMachineFolder) + "/allowed-origins").c_str());
}

#endif

}  // namespace origins_test
