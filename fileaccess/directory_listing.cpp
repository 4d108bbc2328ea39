/*
 * Answers a script with an iterator over the paths in a node's directory, filtered by an optional
 * name pattern. Arguments are checked before any property of the node is read here. Names then
 * pass from the directory visit through ListedPaths into a vector that moves into the iterator.
 */
#include <string>
#include <string_view>
#include <vector>

#include "fileaccess/core/name_pattern.h"
#include "fileaccess/corvane_file_io.h"
#include "fileaccess/listed_paths.h"
#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "nodes/node_iterator.h"
#include "platform/directory.h"
#include "platform/listing_style.h"
#include "platform/path_style.h"

namespace {

// False when the directory cannot be opened or its listing breaks off: part
// of a listing is not the listing.
bool ListDirectory(const std::string& path, const NamePattern& pattern,
                   std::vector<std::string>* paths) {
  // A path that is itself a link lists the directory it points to.
  const Result<Directory> directory = Directory::Open(path, Directory::FinalLink::Follow);
  if (!directory) return false;
  ListedPaths listed(path, pattern, NativePathStyle().separator, NativeListingStyle());
  // Holds the open directory by reference, so it must not outlive this call.
  const auto isDirectory = [&directory](const DirectoryEntry& entry) {
    return directory->ListedAsDirectory(entry);
  };
  const std::error_code broken = directory->Visit(
      [&](std::string_view name, EntryType type) { listed.add(name, type, isDirectory); });
  // Leaves *paths untouched, so the caller never sees the names gathered before the break.
  if (broken) return false;
  *paths = listed.take();
  return true;
}

}  // namespace

bool CorvaneFileIO::getNodesInDir(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* node = m_getNodeobj(args, argCount, "getNodesInDir");
  if (node == nullptr) return false;
  // A missing pattern is allowed and lets every name through, as an empty string does; null or a
  // number is refused.
  if (argCount > 1 && !IsString(args[1])) {
    __exc(m_npp, "getNodesInDir: argument 2 must be string");
    return false;
  }
  // Split once for the whole listing rather than again for every entry.
  const NamePattern pattern = split_pattern(argCount > 1 ? StringValue(args[1]) : std::string());
  return GuardedCall([&] {
    const std::string path = get_str_property(m_npp, node, "path");
    if (!get_bool_property(m_npp, node, "exists")) {
      __exc(m_npp, "getNodesInDir: Node %s does not exists", path.c_str());
      return false;
    }
    if (!get_bool_property(m_npp, node, "isDir")) {
      __exc(m_npp, "getNodesInDir: Node %s is not directory", path.c_str());
      return false;
    }
    std::vector<std::string> paths;
    // The directory can vanish or deny access after the node answered, so opening it may still
    // fail here.
    if (!ListDirectory(path, pattern, &paths)) {
      __exc(m_npp,
            NativeListingStyle().unlistableIsNoDirectory
                ? "getNodesInDir: Node %s is not directory"
                : "getNodesInDir: Can not list files in node %s",
            path.c_str());
      return false;
    }
    return NodeIterator::CreateResult(m_npp, std::move(paths),
                                      "getNodesInDir: Can not create node iterator", result);
  });
}
