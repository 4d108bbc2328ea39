// The script method copyTo: its checks of the target, and the copy's
// failures in the words script knows. The copy itself is the tree core's.
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "nodes/tree/tree_copy.h"
#include "platform/directory.h"

namespace {

void RaiseCopyFailure(NPP npp, const TreeFailure& failure) {
  const char* path = failure.path.c_str();
  switch (failure.fault) {
    case TreeFault::MakeDirectory:
      __exc(npp, "NodeObject::copyTo: Can not make directory %s, error: %x", path,
            static_cast<unsigned>(failure.systemError));
      return;
    case TreeFault::ListDirectory:
      if (ListingIsASearch()) {
        __exc(npp, "NodeObject::copyTo: Can not list files in node %s", path);
      } else {
        __exc(npp, "NodeObject::copyTo: Node %s is not directory", path);
      }
      return;
    case TreeFault::OpenSource:
      __exc(npp, "NodeObject::copyTo: Can not open file %s for reading", path);
      return;
    case TreeFault::ReadSource:
      __exc(npp, "NodeObject::copyTo: Can not read file %s", path);
      return;
    case TreeFault::IntoItself:
      __exc(npp, "NodeObject::copyTo: Can not copy %s into itself", path);
      return;
    case TreeFault::WriteTarget:
    // A copy that no observer stops and that removes nothing meets neither.
    case TreeFault::Remove:
    case TreeFault::Cancelled:
      __exc(npp, "NodeObject::copyTo: Can not write to file %s", path);
      return;
  }
}

}  // namespace

bool NodeObject::InvokeCopyTo(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* target = m_getNodeobj(args, argCount, "NodeObject::copyTo");
  if (target == nullptr) return false;
  return GuardedCall([&] {
    const std::string targetPath = get_str_property(m_npp, target, "path");
    if (get_bool_property(m_npp, target, "exists")) {
      __exc(m_npp, "NodeObject::copyTo: Node %s already exists", targetPath.c_str());
      return false;
    }
    if (!copyTo(m_path, targetPath)) return false;
    SetVoidResult(result);
    return true;
  });
}

bool NodeObject::copyTo(const std::string& source, const std::string& target) {
  const TreeResult failure = CopyTree(source, target);
  if (failure) RaiseCopyFailure(m_npp, *failure);
  return !failure;
}
