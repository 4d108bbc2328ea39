#include "tests/fileaccess/fileaccess_fixture.h"

#include <random>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace fileaccess_test {

Value FileAccess::Node(const std::string& path) {
  Outcome o = testhost::Call(root, "openNode", {path});
  EXPECT_TRUE(o.ok) << "openNode(" << path << "): " << o.exception;
  return o.value;
}

Value FileAccess::MadeNode(const std::string& path, bool exists, bool isDir, bool isWritable) {
  return hostObject(
      {{"exists", exists}, {"path", path}, {"isDir", isDir}, {"isWritable", isWritable}});
}

Outcome FileAccess::Run(const std::string& method, const Value& node,
                        const std::vector<Value>& more) {
  std::vector<Value> args{node};
  args.insert(args.end(), more.begin(), more.end());
  return testhost::Call(root, method, args);
}

std::string Filled(const std::string& format, const std::string& path) {
  std::string out = format;
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, path);
  return out;
}

std::string PatternBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(1, 255);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(byte(random));
  return out;
}

bool RunningAsRoot() {
#if defined(_WIN32)
  return false;
#else
  return geteuid() == 0;
#endif
}

::testing::AssertionResult Refused(const Outcome& outcome, const std::string& message) {
  if (!outcome.ok && outcome.exception == message) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (outcome.ok ? "succeeded" : "failed") << " with exception \"" << outcome.exception
         << "\", expected a failure with \"" << message << "\"";
}

}  // namespace fileaccess_test
