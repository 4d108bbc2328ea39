#include "tests/nodes/node_operations.h"

#include <cstdio>
#include <random>
#include <regex>

namespace nodes_test {

Outcome NodeOperations::Run(const Value& node, const char* method, const std::vector<Value>& args) {
  return testhost::Call(node, method, args);
}

Value NodeOperations::MadeNode(const std::string& path, bool exists, bool isDir) {
  return hostObject({{"exists", exists}, {"path", path}, {"isDir", isDir}});
}

std::string NodeOperations::TakeRecords() {
  const std::string log = testsupport::ReadWholeFile(logPath());
  std::remove(logPath().c_str());
  static const std::regex timeLine(
      R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3]\d \d\d:\d\d:\d\d \d{4}\n)");
  return std::regex_replace(log, timeLine, "");
}

::testing::AssertionResult Refused(const Outcome& outcome, const std::string& message) {
  if (!outcome.ok && outcome.exception == message) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (outcome.ok ? "succeeded" : "failed") << " with exception \"" << outcome.exception
         << "\", expected a failure with \"" << message << "\"";
}

::testing::AssertionResult Done(const Outcome& outcome) {
  if (outcome.ok && outcome.value.isVoid() && outcome.exception.empty())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (outcome.ok ? "succeeded" : "failed")
                                       << " with exception \"" << outcome.exception << "\"";
}

std::string Filled(std::string format, const std::string& first, const std::string& second) {
  for (const std::string* text : {&first, &second}) {
    const size_t at = format.find("%s");
    if (at == std::string::npos) break;
    format.replace(at, 2, *text);
  }
  return format;
}

std::string PatternBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(byte(random));
  return out;
}

}  // namespace nodes_test
