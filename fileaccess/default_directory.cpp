#include <string>

#include "fileaccess/corvane_file_io.h"
#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "framework/window.h"
#include "nodes/node_object.h"
#include "platform/home_directory.h"
#include "platform/path_style.h"
#include "platform/registry.h"

namespace {

struct DefaultDirectory {
  const char* name;
  const char* subFolder;  // empty: the product folder itself
  const char* storageKey;
};

// In the order the name is compared.
constexpr DefaultDirectory kDefaultDirectories[] = {
    {"downpath", "Downloads", "defdownpath"},
    {"datapath", "Datasources", "defdatapath"},
    {"logpath", "", "deflogpath"},
    {"savepath", "Macros", "defsavepath"},
};

constexpr char kShellFolders[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr size_t kDocumentsFolderBytes = 4096;

const DefaultDirectory* FindDefaultDirectory(const std::string& name) {
  for (const DefaultDirectory& d : kDefaultDirectories) {
    if (name == d.name) return &d;
  }
  return nullptr;
}

// The property's value, which the caller releases; void when the read fails.
NPVariant ReadValue(NPP npp, NPObject* object, const char* name) {
  NPVariant value;
  SetVoidResult(&value);
  if (!NPN_GetProperty(npp, object, NPN_GetStringIdentifier(name), &value)) SetVoidResult(&value);
  return value;
}

// What the product's settings stored for the key, "" when nothing usable is
// stored: the settings are optional, so no failure here is an error.
std::string StoredPath(NPP npp, NPObject* window, const char* key) {
  std::string path;
  NPVariant storage = ReadValue(npp, window, "localStorage");
  if (IsObject(storage)) {
    NPVariant value = ReadValue(npp, storage.value.objectValue, key);
    if (IsString(value)) path = StringValue(value);
    NPN_ReleaseVariantValue(&value);
  }
  NPN_ReleaseVariantValue(&storage);
  return path;
}

// The user's documents folder where the system keeps one, else the home folder.
std::string BaseFolder() {
  const UserTextRead documents = ReadUserText(kShellFolders, "Personal", kDocumentsFolderBytes);
  if (documents.text) return *documents.text;
  // No key is a system without the folder; a key without its value is a fault.
  if (documents.keyOpened) __logerr("getDefaultDir: Can not get \"My Documents\" folder");
  return HomeDirectoryInUtf8();
}

}  // namespace

bool CorvaneFileIO::getDefaultDir(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  if (argCount == 0) {
    __exc(m_npp, "getDefaultDir: Expecting default directory name");
    return false;
  }
  if (!IsString(args[0])) {
    __exc(m_npp, "getDefaultDir: Argument must be string");
    return false;
  }
  const std::string name = StringValue(args[0]);
  const DefaultDirectory* directory = FindDefaultDirectory(name);
  if (directory == nullptr) {
    __exc(m_npp,
          "getDefaultDir: Expecting default directory name. Variants: 'downpath', 'datapath', "
          "'logpath', 'savepath' but '%s' provided",
          name.c_str());
    return false;
  }
  NPObject* window = nullptr;
  if (!RequestWindowObjectOrLog(m_npp, &window)) return false;
  std::string path;
  if (window != nullptr) {
    path = StoredPath(m_npp, window, directory->storageKey);
    NPN_ReleaseObject(window);
  }
  if (path.empty()) {
    const char separator = NativePathStyle().separator;
    path = BaseFolder() + separator + "Corvane" + separator + directory->subFolder;
  }
  return NodeObject::CreateResult(m_npp, path, "getDefaultDir: Can not create node object", result);
}
