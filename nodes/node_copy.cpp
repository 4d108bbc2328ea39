// The script method copyTo: its checks of the target, and the copy's
// failures in the words script knows. The copy itself is the tree core's.
#include "nodes/node_copy.h"

#include <cstdio>

#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "nodes/tree/tree_copy.h"
#include "platform/listing_style.h"

// The path is stored before the existence test because the message needs it, so a false answer can
// leave targetPath filled.
bool NodeObject::CheckCopyTarget(const NPVariant* args, uint32_t argCount,
                                 std::string* targetPath) {
  NPObject* target = m_getNodeobj(args, argCount, "NodeObject::copyTo");
  if (target == nullptr) return false;
  *targetPath = get_str_property(m_npp, target, "path");
  // The target object itself is asked, so for an object that script made, its own "exists" decides
  // and not the disk.
  if (get_bool_property(m_npp, target, "exists")) {
    __exc(m_npp, "NodeObject::copyTo: Node %s already exists", targetPath->c_str());
    return false;
  }
  return true;
}

bool NodeObject::InvokeCopyTo(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  return GuardedCall([&] {
    std::string targetPath;
    // The copy starts only if the check passed; whichever fails has already raised its message, so
    // false is returned without another.
    if (!CheckCopyTarget(args, argCount, &targetPath) || !copyTo(m_path, targetPath)) return false;
    SetVoidResult(result);
    return true;
  });
}

std::string CopyFailureMessage(const TreeFailure& failure) {
  const std::string& path = failure.path;
  switch (failure.fault) {
    case TreeFault::MakeDirectory: {
      char error[16];
      // Hexadecimal without a prefix: error 17 reads "11". A 32-bit value needs at most eight
      // digits and the NUL, which fits the buffer.
      std::snprintf(error, sizeof error, "%x", static_cast<unsigned>(failure.error.value()));
      return "NodeObject::copyTo: Can not make directory " + path + ", error: " + error;
    }
    case TreeFault::ListDirectory:
      if (NativeListingStyle().unlistableIsNoDirectory)
        return "NodeObject::copyTo: Node " + path + " is not directory";
      return "NodeObject::copyTo: Can not list files in node " + path;
    case TreeFault::OpenSource:
      return "NodeObject::copyTo: Can not open file " + path + " for reading";
    case TreeFault::ReadSource:
      return "NodeObject::copyTo: Can not read file " + path;
    case TreeFault::IntoItself:
      return "NodeObject::copyTo: Can not copy " + path + " into itself";
    case TreeFault::Cancelled:
      return "NodeObject::copyTo: cancelled";
    // Both cases leave the switch for the write message at the end, which also gives every path
    // through the function a return value.
    case TreeFault::WriteTarget:
    // A copy removes nothing of what it found.
    case TreeFault::Remove:
      break;
  }
  return "NodeObject::copyTo: Can not write to file " + path;
}

bool NodeObject::copyTo(const std::string& source, const std::string& target) {
  const TreeResult failure = CopyTree(source, target);
  // The message goes in as an argument, not as the format, because it contains a path: a percent
  // sign in a file name would otherwise be read as a conversion.
  if (failure) __exc(m_npp, "%s", CopyFailureMessage(*failure).c_str());
  return !failure;
}
