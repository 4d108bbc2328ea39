// The log records and script exceptions of one framework flavour, against a
// model of the record formats. The first input byte picks the writer, the log
// switch, the debug level and the message's format; the rest is the argument
// that the format takes (cut at its NUL, as a C string is).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/log.h"
#include "platform/process.h"
#include "tests/fuzz/fake_browser.h"

namespace {

// A script exception and its log record hold the text cut to the formatting
// buffer: 4096 bytes, less the limit's last byte and the terminator.
constexpr size_t kMessageLimit = 4094;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

struct Files {
  std::string folder;
  std::string log, out, err;
};

// The folder CTest names (in the build folder), or else one of our own in the
// temporary folder that goes when the run ends: a fuzzer runs thousands of
// times a day, and its folders must not pile up there.
std::string ScratchFolder() {
  if (const char* named = std::getenv("CORVANE_FUZZ_SCRATCH")) {
    mkdir(named, 0700);
    return named;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/corvane-log-fuzz-XXXXXX";
  Check(mkdtemp(&pattern[0]) != nullptr);
  static std::string made;
  made = pattern;
  std::atexit([] {
    for (const char* name : {"/corvane.log", "/stdout", "/stderr"}) unlink((made + name).c_str());
    rmdir(made.c_str());
  });
  return pattern;
}

const Files& Scratch() {
  static const Files files = [] {
    Files f;
    f.folder = ScratchFolder();
    f.log = f.folder + "/corvane.log";
    f.out = f.folder + "/stdout";
    f.err = f.folder + "/stderr";
    return f;
  }();
  return files;
}

// What a writer left on standard output and standard error.
struct Streams {
  std::string out, err;
};

template <typename Write>
Streams Capture(Write write) {
  const Files& files = Scratch();
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(1), savedErr = dup(2);
  const int out = open(files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, 1);
  dup2(err, 2);
  write();
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(out);
  close(err);
  close(savedOut);
  close(savedErr);
  return {ReadAll(files.out), ReadAll(files.err)};
}

std::string Ids() {
  return "(" + std::to_string(CurrentProcessId()) + ", " + std::to_string(CurrentThreadId()) +
         "): ";
}

enum class Writer { error, exception, debug };

struct Case {
  Writer writer;
  bool logOn;
  bool debugLevel;
  int format;
  std::string argument;
};

Case Decode(const uint8_t* data, size_t size) {
  Case c;
  const uint8_t flags = data[0];
  c.writer = (flags & 3) == 1   ? Writer::exception
             : (flags & 3) == 2 ? Writer::debug
                                : Writer::error;
  c.logOn = flags & 4;
  c.debugLevel = flags & 8;
  c.format = (flags >> 4) % 3;
  c.argument.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  c.argument = c.argument.c_str();  // the C string the format sees
  return c;
}

std::string Formatted(const Case& c) {
  switch (c.format) {
    case 0:
      return c.argument;
    case 1:
      return "readTextFile: Can not open file " + c.argument;
    default:
      return "NodeObject::copyTo: Node " + c.argument + " already exists (100%)";
  }
}

void Write(const Case& c) {
  const char* a = c.argument.c_str();
  switch (c.writer) {
    case Writer::exception:
      if (c.format == 0) __exc(fuzzbrowser::Instance(), "%s", a);
      if (c.format == 1) __exc(fuzzbrowser::Instance(), "readTextFile: Can not open file %s", a);
      if (c.format == 2)
        __exc(fuzzbrowser::Instance(), "NodeObject::copyTo: Node %s already exists (100%%)", a);
      return;
    case Writer::debug:
#if defined(CORVANE_FLAVOUR_BRIDGE)
      if (c.format == 0) __loginf("%s", a);
      if (c.format == 1) __loginf("readTextFile: Can not open file %s", a);
      if (c.format == 2) __loginf("NodeObject::copyTo: Node %s already exists (100%%)", a);
      return;
#endif
    case Writer::error:
      if (c.format == 0) __logerr("%s", a);
      if (c.format == 1) __logerr("readTextFile: Can not open file %s", a);
      if (c.format == 2) __logerr("NodeObject::copyTo: Node %s already exists (100%%)", a);
      return;
  }
}

// The log file, standard output and standard error after one error record.
void CheckErrorRecord(const std::string& message, bool logOn, const std::string& file,
                      const Streams& streams) {
#if defined(CORVANE_FLAVOUR_BRIDGE)
  // Off, the bridge writes only to the debugger channel, which POSIX lacks.
  Check(file == (logOn ? Ids() + "Error: " + message + "\n" : ""));
  Check(streams.out == (logOn ? message + "\n" : ""));
  Check(streams.err.empty());
#else
  // The time line is ctime's text: "Thu Dec 24 11:05:15 2026" and a newline.
  const bool timeLine = file.size() >= 25 && file[3] == ' ' && file[7] == ' ' && file[10] == ' ' &&
                        file[13] == ':' && file[16] == ':' && file[19] == ' ' && file[24] == '\n';
  if (logOn) {
    Check(timeLine && file.substr(25) == " Error: " + message + "\n");
    Check(streams.out == message + "\n");
    Check(streams.err.empty());
  } else {
    Check(file.empty() && streams.out.empty());
    Check(streams.err == "Error: " + message + "\n");
  }
#endif
}

void CheckDebugRecord(const std::string& message, const Case& c, const std::string& file,
                      const Streams& streams) {
  Check(file == (c.debugLevel && c.logOn ? Ids() + message + "\n" : ""));
  Check(streams.out == (c.debugLevel ? message + "\n" : ""));
  Check(streams.err.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzbrowser::Install();
  const Case c = Decode(data, size);
#if !defined(CORVANE_FLAVOUR_BRIDGE)
  if (c.writer == Writer::debug) return 0;
#endif
  const Files& files = Scratch();
  setenv("CORVANE_LOGPATH", files.log.c_str(), 1);
  setenv("CORVANE_LOG", c.logOn ? "oN" : "off", 1);
  setenv("CORVANE_LOGLEVEL", c.debugLevel ? "Debug" : "info", 1);
  unlink(files.log.c_str());

  const Streams streams = Capture([&] { Write(c); });
  const std::string file = ReadAll(files.log);
  const std::vector<std::string> raised = fuzzbrowser::TakeExceptions();
  std::string message = Formatted(c);

  if (c.writer == Writer::debug) {
    Check(raised.empty());
    CheckDebugRecord(message, c, file, streams);
  } else if (c.writer == Writer::exception) {
    if (message.size() > kMessageLimit) message.resize(kMessageLimit);
    Check(raised.size() == 1 && raised[0] == message);
    CheckErrorRecord(message, c.logOn, file, streams);
  } else {
    Check(raised.empty());
    CheckErrorRecord(message, c.logOn, file, streams);
  }
  Check(fuzzbrowser::WindowReferencesHeld() == 0);
  return 0;
}
