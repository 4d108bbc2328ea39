// The user's Shell Folders key under Wine's registry, changed for one scope.
// Test programs run side by side in one prefix, so the key is held under a
// named mutex and put back as it was, value for value.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fileaccess_test {

class ScopedShellFolders {
 public:
  ScopedShellFolders();
  ~ScopedShellFolders();
  ScopedShellFolders(const ScopedShellFolders&) = delete;
  ScopedShellFolders& operator=(const ScopedShellFolders&) = delete;

  void SetPersonal(const std::wstring& folder);
  void RemovePersonal();
  void RemoveKey();

 private:
  struct SavedValue {
    std::wstring name;
    DWORD type;
    std::vector<BYTE> data;
  };
  HANDLE m_lock = nullptr;
  bool m_existed = false;
  std::vector<SavedValue> m_saved;
};

}  // namespace fileaccess_test
