// Binding the connector through the registry, and starting its server.
#include "tests/bridge/bridge_fixture.h"

using namespace bridgetest;

namespace {

// Ends in a space because the library path follows directly. With no registry value the path is
// empty and this text is the whole description.
const char kNotFound[] = "Can not find connector library! Path is ";

}  // namespace

TEST_F(Bridge, MissingRegistryValueLeavesThePathEmptyAndLogsBothLookUps) {
  // SetUp has written the value already, so it is taken away before the first call tries to bind.
  RemoveConnectorFolder();
  LogCapture log(dir.file("bridge.log"));
  const Outcome failed = call("initServer", {NewPipeName()});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.exception, std::string("CorvaneSI::initServer() ") + kNotFound);
  EXPECT_EQ(errorCode(), -1);
  EXPECT_EQ(errorDescription(), kNotFound);
  // The failed binding and the description each look the path up.
  EXPECT_EQ(CountOf(log.text(), "Error: CorvanePlugin RegOpenKeyEx failed e=2\n"), 2u)
      << log.text();

  // Unbound still: once the value is back, the next call binds.
  EXPECT_FALSE(call("stopServer").ok);
  // The later call's outcome replaces the description that initServer left.
  EXPECT_EQ(errorDescription(), "Connector library was not loaded!");
  SetConnectorFolder(FullConnectorFolder());
  EXPECT_TRUE(call("initServer", {NewPipeName()}).ok);
  EXPECT_EQ(errorDescription(), "OK");
}

TEST_F(Bridge, LibraryLackingAFunctionIsNotBound) {
  SetConnectorFolder(LackingConnectorFolder());
  // Loads the incomplete library here too, so that its start counter can be read after the plug-in
  // has turned it down.
  ConnectorControls lacking(LackingConnectorFolder());
  const std::string path = LackingConnectorFolder() + "\\corvaneFirefoxConnector.dll";
  const Outcome failed = call("initServer", {NewPipeName()});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.exception, "CorvaneSI::initServer() " + std::string(kNotFound) + path);
  EXPECT_EQ(errorDescription(), kNotFound + path);
  EXPECT_EQ(errorCode(), -1);
  EXPECT_EQ(lacking.serversStarted(), 0) << "a partly bound connector was used";
  EXPECT_FALSE(call("queryForCommands").ok);
  EXPECT_EQ(errorDescription(), "Connector library was not loaded!");
}

TEST_F(Bridge, StartServerFailureCarriesTheConnectorsCodeAndText) {
  // The test connector refuses an empty pipe name; these arguments all give one.
  const std::vector<std::vector<Value>> emptyNames = {
      {}, {Value::Null()}, {Value()}, {5, NewPipeName()}, {NewPipeName(), NewPipeName()}};
  for (const std::vector<Value>& args : emptyNames) {
    const Outcome failed = call("initServer", args);
    EXPECT_FALSE(failed.ok) << args.size();
    EXPECT_EQ(failed.exception, "CorvaneSI::initServer() startServer error 3 pipe name is empty");
    EXPECT_EQ(errorCode(), 3);
    EXPECT_EQ(errorDescription(), "startServer error 3 pipe name is empty");
  }
  // A wait of 0 milliseconds checks the state as it is now: the error text must be back by the
  // time the call has returned.
  EXPECT_EQ(connector.awaitAllFreed(0), 0) << "an error text was not given back";
  EXPECT_EQ(connector.awaitWaiting(0, 0), 0) << "a thread started after a failed start";
  // The binding itself held: the connector is loaded.
  EXPECT_TRUE(call("stopServer").ok);
}

TEST_F(Bridge, PipeNameOfAnotherTypeIsRefusedWithItsTypeName) {
  const Value object = hostObject({});
  // The same 5 that passed as one of two arguments is refused when it stands alone. These refusals
  // carry code -1, not a connector code.
  const std::pair<Value, const char*> cases[] = {
      {5, "int32"}, {2.5, "double"}, {true, "bool"}, {object, "object"}};
  for (const auto& c : cases) {
    const Outcome failed = call("initServer", {c.first});
    const std::string description =
        std::string("Expecting accepting pipe name, argument type is ") + c.second;
    EXPECT_FALSE(failed.ok) << c.second;
    EXPECT_EQ(failed.exception, "CorvaneSI::initServer() " + description);
    EXPECT_EQ(errorDescription(), description);
    EXPECT_EQ(errorCode(), -1);
  }
}

TEST_F(Bridge, SuccessfulStartResetsTheOutcome) {
  // Fails first on purpose, leaving code -1 behind, so that the 0 and "OK" below show a reset and
  // not merely the initial state.
  EXPECT_FALSE(call("initServer", {5}).ok);
  const Outcome started = call("initServer", {NewPipeName()});
  ASSERT_TRUE(started.ok);
  EXPECT_TRUE(started.value.isVoid());
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(errorDescription(), "OK");
  // The thread reaches its wait some time after initServer returns, hence up to 5 seconds here.
  EXPECT_EQ(connector.awaitWaiting(1, 5000), 1);
}

TEST_F(Bridge, EachStartAddsAnAcceptingThread) {
  // Taken before the starts, so that the difference at the end counts what these two threads
  // received.
  const int nullsBefore = connector.nullCommands();
  ASSERT_TRUE(call("initServer", {NewPipeName()}).ok);
  ASSERT_TRUE(call("initServer", {NewPipeName()}).ok);
  EXPECT_EQ(connector.awaitWaiting(2, 5000), 2);
  EXPECT_EQ(connector.serversStarted(), 2);

  // Both threads fill the one queue.
  deliver({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
  // Two threads compete for the commands, so their order is not fixed and only the number is
  // checked.
  EXPECT_EQ(pollItems(4).size(), 4u);

  // One stopServer ends both threads: each receives one null command, which makes the difference
  // 2.
  ASSERT_TRUE(call("stopServer").ok);
  EXPECT_EQ(connector.awaitWaiting(0, 5000), 0);
  EXPECT_EQ(connector.nullCommands() - nullsBefore, 2) << "each thread ends on no command";
}
