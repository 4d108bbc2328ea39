// The tree each directory test starts from, and helpers to read listings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/directory.h"
#include "tests/support/system_codes.h"
#include "tests/support/test_support.h"

namespace directory_test {

namespace fs = std::filesystem;
using testsupport::IsOneOf;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::TempDir;
using testsupport::WriteWholeFile;

inline fs::path U8(const std::string& path) { return fs::u8path(path); }

inline std::vector<DirectoryEntry> Listing(const Directory& directory) {
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(directory.List(&entries), std::error_code());
  return entries;
}

inline std::map<std::string, EntryType> ByName(const std::vector<DirectoryEntry>& entries) {
  std::map<std::string, EntryType> names;
  for (const DirectoryEntry& entry : entries) names[entry.name] = entry.type;
  return names;
}

class DirectoryTest : public ::testing::Test {
 protected:
  // A small tree: a file, an empty folder, a folder with a file, and a name
  // that is no ASCII.
  void SetUp() override {
    WriteWholeFile(dir.file("plain.txt"), "plain");
    fs::create_directory(U8(dir.file("empty")));
    fs::create_directory(U8(dir.file("full")));
    WriteWholeFile(testsupport::In(dir.file("full"), "inner.txt"), "inner");
    WriteWholeFile(dir.file(kWideName), "wide");
  }
  static constexpr const char* kWideName = "\xC3\xA9t\xC3\xA9-\xE6\xBC\xA2.txt";  // été-漢.txt
  TempDir dir;
};

}  // namespace directory_test
