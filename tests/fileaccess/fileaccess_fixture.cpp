/*
 * Backs the fixture with node-like script objects, whose four properties need not match the disk,
 * and with calls on root that put the node ahead of any further arguments.
 */
#include "tests/fileaccess/fileaccess_fixture.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace fileaccess_test {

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

bool RunningAsRoot() {
#if defined(_WIN32)
  return false;
#else
  // Permission checks go by the effective user id, not the real one.
  return geteuid() == 0;
#endif
}

}  // namespace fileaccess_test
