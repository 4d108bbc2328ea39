/*
 * Takes a snapshot of one registry key of the current user, lets a test change it, and restores it
 * on destruction. The constructor waits for a named mutex before it reads anything, and the
 * destructor releases it only after the key is back. In between, the setters open and close the
 * key by themselves.
 */
#include "tests/fileaccess/shell_folders.h"

#include <gtest/gtest.h>

namespace fileaccess_test {

namespace {
const wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Creates the key when it is missing, so it also works after RemoveKey. The caller closes the
// handle.
HKEY OpenForWriting() {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  return key;
}
}  // namespace

ScopedShellFolders::ScopedShellFolders() {
  // Created unowned; the wait below is what takes it.
  m_lock = CreateMutexW(nullptr, FALSE, L"corvane-test-shell-folders");
  // An abandoned mutex (a crashed test) is ours all the same.
  WaitForSingleObject(m_lock, INFINITE);
  HKEY key = nullptr;
  m_existed = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (!m_existed) return;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD nameLength = 16384;
    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer the call reports only the size, which the query below then uses.
    if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      break;
    }
    SavedValue saved{std::wstring(name, nameLength), type, std::vector<BYTE>(size)};
    DWORD dataSize = size;
    RegQueryValueExW(key, saved.name.c_str(), nullptr, nullptr, saved.data.data(), &dataSize);
    m_saved.push_back(std::move(saved));
  }
  RegCloseKey(key);
}

ScopedShellFolders::~ScopedShellFolders() {
  // Deleting the whole key first also drops values the test added.
  RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
  if (m_existed) {
    HKEY key = OpenForWriting();
    for (const SavedValue& v : m_saved) {
      RegSetValueExW(key, v.name.c_str(), 0, v.type, v.data.data(),
                     static_cast<DWORD>(v.data.size()));
    }
    RegCloseKey(key);
  }
  ReleaseMutex(m_lock);
  CloseHandle(m_lock);
}

void ScopedShellFolders::SetPersonal(const std::wstring& folder) {
  HKEY key = OpenForWriting();
  // The size is in bytes and counts the terminating NUL.
  RegSetValueExW(key, L"Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void ScopedShellFolders::RemovePersonal() {
  HKEY key = OpenForWriting();
  RegDeleteValueW(key, L"Personal");
  RegCloseKey(key);
}

void ScopedShellFolders::RemoveKey() {
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
}

}  // namespace fileaccess_test
