/*
 * Gives each bridge test a known registry value and direct control over the test connector. SetUp
 * takes a named mutex, points the registry at the full connector and only then starts the
 * scenario; TearDown ends the scenario, checks that the connector has no waiting thread and no
 * unreturned text, and releases the mutex last. In between, deliver() pushes commands in at the
 * connector's end and pollItems() fetches them at script's end, both within time limits.
 */
#include "tests/bridge/bridge_fixture.h"

#include <atomic>

namespace bridgetest {

namespace {

const wchar_t kKey[] = L"SOFTWARE\\Ostrel\\Corvane";
// The view the plug-in of this architecture reads.
const REGSAM kView = sizeof(void*) == 4 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

// Looks up one exported function and stores it in a slot of the matching type. The cast goes
// through void* because GetProcAddress returns a generic function pointer. A missing name marks
// the test as failed but lets the remaining look-ups go on.
template <typename Function>
void Resolve(HMODULE module, const char* name, Function* slot) {
  *slot = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (*slot == nullptr) ADD_FAILURE() << "the test connector lacks " << name;
}

}  // namespace

std::string FullConnectorFolder() { return WindowsPath(CORVANE_TEST_CONNECTOR_FULL); }
std::string LackingConnectorFolder() { return WindowsPath(CORVANE_TEST_CONNECTOR_LACKING); }

ConnectorControls::ConnectorControls(const std::string& folder) {
  // Windows keeps one copy of a library per process and path, so these controls act on the same
  // state as the plug-in's own binding.
  module = LoadLibraryW(testsupport::Utf16(folder + "\\corvaneFirefoxConnector.dll").c_str());
  if (module == nullptr) {
    ADD_FAILURE() << "cannot load the test connector in " << folder;
    return;
  }
  Resolve(module, "testPushCommand", &pushCommand);
  Resolve(module, "testFailGetCommand", &failGetCommand);
  Resolve(module, "testHoldOnStop", &holdOnStop);
  Resolve(module, "testAwaitWaiting", &awaitWaiting);
  Resolve(module, "testAwaitAllFreed", &awaitAllFreed);
  Resolve(module, "testAwaitFreedCommands", &awaitFreedCommands);
  Resolve(module, "testNullCommands", &nullCommands);
  Resolve(module, "testServersStarted", &serversStarted);
  Resolve(module, "testLastResultClient", &lastResultClient);
  Resolve(module, "testLastResultText", &lastResultText);
}

std::string ConnectorControls::lastResult() const {
  char buffer[256];
  lastResultText(buffer, sizeof buffer);
  return buffer;
}

void SetConnectorFolder(const std::string& windowsFolder) {
  HKEY key = nullptr;
  // Opens the key if it exists and creates it otherwise, so the first run needs no preparation.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE | kView, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring value = testsupport::Utf16(windowsFolder);
  // The size is in bytes and includes the terminating null: a folder of 3 characters takes (3 + 1)
  // * 2 = 8 bytes.
  RegSetValueExW(key, L"PathExe", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void RemoveConnectorFolder() {
  HKEY key = nullptr;
  // Without the key there is no value to remove, so this counts as done.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE | kView, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, L"PathExe");
  RegCloseKey(key);
}

void Bridge::SetUp() {
  // Opens the mutex if another test process has created it already. FALSE asks for no ownership;
  // that comes from the wait below.
  m_registryLock = CreateMutexW(nullptr, FALSE, L"corvane-bridge-test-registry");
  ASSERT_NE(m_registryLock, nullptr);
  // An abandoned mutex (a crashed test) is ours all the same.
  const DWORD taken = WaitForSingleObject(m_registryLock, INFINITE);
  ASSERT_TRUE(taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED);
  // Written under the mutex and before the scenario begins, so that no parallel test can change
  // the value while this plug-in may read it.
  SetConnectorFolder(FullConnectorFolder());
  Scenario::SetUp();
}

void Bridge::TearDown() {
  Scenario::TearDown();
  // Destruction stopped the server; nothing the connector handed out may
  // still be held.
  connector.holdOnStop(0);
  // A test may have told the connector to hold its threads on stop. That had to be lifted first,
  // or such a thread would still be waiting here.
  EXPECT_EQ(connector.awaitWaiting(0, 5000), 0) << "an accepting thread still waits";
  EXPECT_EQ(connector.awaitAllFreed(5000), 0) << "the bridge kept connector texts";
  ReleaseMutex(m_registryLock);
  CloseHandle(m_registryLock);
}

// The process id separates parallel test processes and the counter separates calls within one:
// process 1234 gets names ending in 1234-0, then 1234-1.
std::string Bridge::NewPipeName() {
  static std::atomic<int> counter{0};
  return "corvane-bridge-test-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(counter++);
}

void Bridge::startServer() {
  const Outcome started = call("initServer", {NewPipeName()});
  ASSERT_TRUE(started.ok) << started.exception;
  ASSERT_EQ(connector.awaitWaiting(1, 5000), 1) << "no accepting thread waits";
}

// Up to 1000 rounds with 10 ms pauses make the 10 seconds. One poll may bring several items, even
// more than asked for, so the final check demands the exact number.
std::vector<CommandItem> Bridge::pollItems(size_t count) {
  std::vector<CommandItem> items;
  for (int round = 0; round < 1000 && items.size() < count; ++round) {
    const Outcome polled = call("queryForCommands");
    if (!polled.ok) {
      ADD_FAILURE() << "queryForCommands failed: " << polled.exception;
      break;
    }
    for (CommandItem& item : ReadCommandList(polled.value.asString())) items.push_back(item);
    if (items.size() < count) Sleep(10);
  }
  EXPECT_EQ(items.size(), count);
  return items;
}

void Bridge::deliver(const std::vector<CommandItem>& commands) {
  // The connector's count of freed commands runs on through the test, so the target is relative:
  // with 7 freed so far and 2 to send, it is 9.
  const int target = connector.awaitFreedCommands(0, 0) + static_cast<int>(commands.size());
  for (const CommandItem& c : commands) connector.pushCommand(c.clientId, c.request.c_str());
  ASSERT_EQ(connector.awaitFreedCommands(target, 10000), target);
}

LogCapture::LogCapture(const std::string& path, bool debug)
    : m_path(path),
      m_log("CORVANE_LOG", "on"),
      m_file("CORVANE_LOGPATH", path.c_str()),
      m_level("CORVANE_LOGLEVEL", debug ? "debug" : nullptr) {}

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace bridgetest
