// The file-access plug-in's log: a two-line file record with the local time,
// or "Error: " lines on standard error.
#include <string>

#include "framework/log.h"
#include "tests/framework/framework_fixture.h"

using testhost::Fn;
using testhost::Host;
using testsupport::ReadWholeFile;
using testsupport::ScopedEnv;

namespace {

class FileAccessLog : public FrameworkTest {
 protected:
  std::string logPath() const { return dir.file("diag.log"); }
  ScopedEnv logPathEnv{"CORVANE_LOGPATH", nullptr};
  ScopedEnv logEnv{"CORVANE_LOG", nullptr};
};

// ctime's 24 characters and newline, then a space and the record.
const std::regex kTimeLine(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3][0-9] \d\d:\d\d:\d\d \d{4}\n)");

std::string Message(const std::string& record) {
  std::smatch m;
  const std::regex r(
      R"(^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3][0-9] \d\d:\d\d:\d\d \d{4}\n Error: (.*)\n$)");
  return std::regex_match(record, m, r) ? m[1].str() : "<malformed: " + record + ">";
}

}  // namespace

TEST_F(FileAccessLog, SwitchAcceptsOnAndTrueInAnyCase) {
  struct Case {
    const char* value;  // nullptr: not set
    bool fileUsed;
  };
  const Case cases[] = {{"on", true},   {"ON", true},   {"True", true}, {"tRuE", true},
                        {"1", false},   {"yes", false}, {"", false},    {nullptr, false},
                        {"onn", false}, {"o", false}};
  ScopedEnv path("CORVANE_LOGPATH", logPath().c_str());
  for (const Case& c : cases) {
#if defined(_WIN32)
    if (c.value && !*c.value) continue;  // this C runtime cannot hold an empty variable
#endif
    testsupport::SetEnv("CORVANE_LOG", c.value);
    std::remove(logPath().c_str());
    const Captured io = Capture([] { __logerr("switch %d", 1); });
    const std::string label = c.value ? c.value : "(unset)";
    if (c.fileUsed) {
      EXPECT_EQ(Message(ReadWholeFile(logPath())), "switch 1") << label;
      EXPECT_EQ(io.out, "switch 1\n") << label;
      EXPECT_EQ(io.err, "") << label;
    } else {
      EXPECT_FALSE(testsupport::PathExists(logPath())) << label;
      EXPECT_EQ(io.out, "") << label;
      EXPECT_EQ(io.err, "Error: switch 1\n") << label;
    }
  }
}

TEST_F(FileAccessLog, RecordsAppendAndSpanTwoLines) {
  ScopedEnv on("CORVANE_LOG", "on");
  ScopedEnv path("CORVANE_LOGPATH", logPath().c_str());
  Capture([] {
    __logerr("first %s", "record");
    __logerr("second");
  });
  const std::string log = ReadWholeFile(logPath());
  const size_t split = log.find("record\n") + 7;
  EXPECT_EQ(Message(log.substr(0, split)), "first record");
  EXPECT_EQ(Message(log.substr(split)), "second");
  EXPECT_TRUE(std::regex_search(log, kTimeLine));
}

TEST_F(FileAccessLog, UnopenableFileFallsBackToStandardError) {
  const std::string missing = testsupport::In(dir.file("no-such-folder"), "x.log");
  ScopedEnv on("CORVANE_LOG", "true");
  ScopedEnv path("CORVANE_LOGPATH", missing.c_str());
  const Captured io = Capture([] { __logerr("lost %d%%", 100); });
  EXPECT_EQ(io.err, "Can not open log file " + missing + "\nError: lost 100%\n");
  EXPECT_EQ(io.out, "");
}

TEST_F(FileAccessLog, DefaultFileLivesInTheHomeDirectory) {
#if defined(_WIN32)
  ScopedEnv drive("HOMEDRIVE", "Q:");
  ScopedEnv home("HOMEPATH", "\\users\\u");
  EXPECT_EQ(__home_dir(), "Q:\\users\\u");
  EXPECT_EQ(__log_file(), "Q:\\users\\u\\corvane.log");
  {
    ScopedEnv noDrive("HOMEDRIVE", nullptr);
    EXPECT_EQ(__log_file(), "c:\\users\\u\\corvane.log");
  }
  ScopedEnv noHome("HOMEPATH", nullptr);
  EXPECT_EQ(__home_dir(), "");
  EXPECT_EQ(__log_file(), "\\corvane.log");
#else
  ScopedEnv home("HOME", "/home/u");
  EXPECT_EQ(__home_dir(), "/home/u");
  EXPECT_EQ(__log_file(), "/home/u/corvane.log");
  {
    ScopedEnv empty("CORVANE_LOGPATH", "");
    EXPECT_EQ(__log_file(), "/home/u/corvane.log");
  }
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(__home_dir(), "");
  EXPECT_EQ(__log_file(), "/corvane.log");
#endif
  ScopedEnv explicitPath("CORVANE_LOGPATH", "relative.log");
  EXPECT_EQ(__log_file(), "relative.log");  // used as given
}

// __exc: the message is logged and raised once, never used as a format again,
// and cut to what its zero-filled 4096-byte buffer holds.
TEST_F(FileAccessLog, ExceptionsAreLoggedRaisedAndCut) {
  ScopedEnv on("CORVANE_LOG", "on");
  ScopedEnv path("CORVANE_LOGPATH", logPath().c_str());
#if defined(_WIN32)
  const size_t kept = 4095;
#else
  const size_t kept = 4094;
#endif
  const std::string longText(5000, 'x');
  struct Case {
    std::string argument;
    std::string raised;
  };
  for (const Case& c :
       {Case{"100% sure %s %d", "100% sure %s %d"}, Case{longText, longText.substr(0, kept)}}) {
    std::remove(logPath().c_str());
    Capture([&] { __exc(npp(), "%s", c.argument.c_str()); });
    const std::vector<std::string> raised = Host::get().takeExceptions();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], c.raised);
    EXPECT_EQ(Message(ReadWholeFile(logPath())), c.raised);
  }
  EXPECT_EQ(Host::get().liveObjects(), 0u) << "the window reference was not returned";
}

TEST_F(FileAccessLog, NoWindowMeansNoExceptionOnlyARecord) {
  Host::get().failNth(Fn::getvalue, 1);
  const Captured io = Capture([&] { __exc(npp(), "openNode: %s", "anything"); });
  EXPECT_TRUE(Host::get().takeExceptions().empty());
  EXPECT_EQ(io.err, "Error: Failed to get window object, error =  1\n");
}
