// The command bridge's log: records carry the process and thread ids, and
// __loginf writes only at the debug level.
#include <string>

#include "framework/log.h"
#include "platform/process.h"
#include "tests/framework/framework_fixture.h"

using testsupport::ReadWholeFile;
using testsupport::ScopedEnv;

namespace {

class BridgeLog : public FrameworkTest {
 protected:
  std::string logPath() const { return dir.file("bridge.log"); }
  std::string ids() const {
    return "(" + std::to_string(CurrentProcessId()) + ", " + std::to_string(CurrentThreadId()) +
           "): ";
  }
  ScopedEnv logEnv{"CORVANE_LOG", nullptr};
  ScopedEnv levelEnv{"CORVANE_LOGLEVEL", nullptr};
  ScopedEnv pathEnv{"CORVANE_LOGPATH", logPath().c_str()};
};

}  // namespace

TEST_F(BridgeLog, ErrorsGoToTheFileWithIdsOrNowhereVisible) {
  Captured off = Capture([] { __logerr("quiet %d", 1); });
  EXPECT_EQ(off.out + off.err, "") << "with the log off only the debugger hears errors";
  EXPECT_FALSE(testsupport::PathExists(logPath()));

  ScopedEnv on("CORVANE_LOG", "On");
  Captured io = Capture([] { __logerr("loud %s", "error"); });
  EXPECT_EQ(ReadWholeFile(logPath()), ids() + "Error: loud error\n");
  EXPECT_EQ(io.out, "loud error\n");
  EXPECT_EQ(io.err, "");
}

TEST_F(BridgeLog, UnopenableFileSendsTheErrorToStandardError) {
  ScopedEnv on("CORVANE_LOG", "true");
  const std::string missing = testsupport::In(dir.file("none"), "x.log");
  ScopedEnv path("CORVANE_LOGPATH", missing.c_str());
  Captured io = Capture([] { __logerr("e=%d", 5); });
  EXPECT_EQ(io.err, "Can not open log file " + missing + "\nError: e=5\n");
  EXPECT_EQ(io.out, "");
}

TEST_F(BridgeLog, InfoRecordsNeedTheDebugLevel) {
  struct Case {
    const char* level;
    const char* log;
    bool written;
    bool toFile;
  };
  for (const Case& c : {Case{nullptr, "on", false, false}, Case{"info", "on", false, false},
                        Case{"DEBUG", nullptr, true, false}, Case{"debug", "on", true, true}}) {
    testsupport::SetEnv("CORVANE_LOGLEVEL", c.level);
    testsupport::SetEnv("CORVANE_LOG", c.log);
    std::remove(logPath().c_str());
    Captured io = Capture([] { __loginf("got [%s] for %d", "ping", 3); });
    EXPECT_EQ(io.out, c.written ? "got [ping] for 3\n" : "") << (c.level ? c.level : "unset");
    EXPECT_EQ(io.err, "");
    EXPECT_EQ(ReadWholeFile(logPath()), c.toFile ? ids() + "got [ping] for 3\n" : "");
  }
}
