// What the OS layer's calls hand back when they fail: the system's own code
// for the call behind the failure, or the documented one for what the layer
// refuses itself, and nothing when the call worked.
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/directory_creation.h"
#include "platform/file_status.h"
#include "platform/registry.h"
#include "platform/regular_file.h"
#include "platform/thread.h"
#include "tests/support/test_support.h"

namespace system_errors_test {
namespace {

using testsupport::In;
using testsupport::PathExists;
using testsupport::TempDir;
using testsupport::WriteWholeFile;

// An error_code equals another when both value and category match, so the expected codes carry the
// system category as the layer's do.
std::error_code Code(int value) { return std::error_code(value, std::system_category()); }

#if defined(_WIN32)
const std::error_code kMissing = Code(ERROR_FILE_NOT_FOUND);
// Windows tells a missing parent folder from a missing file; the POSIX half below has ENOENT for
// both.
const std::error_code kNoParent = Code(ERROR_PATH_NOT_FOUND);
const std::error_code kTaken = Code(ERROR_ALREADY_EXISTS);
const std::error_code kInvalidName = Code(ERROR_INVALID_NAME);
const std::error_code kWrongDirection = Code(ERROR_ACCESS_DENIED);
// CreateFileW opens no directory without backup semantics.
const std::error_code kDirectoryAsFile = Code(ERROR_ACCESS_DENIED);
#else
const std::error_code kMissing = Code(ENOENT);
const std::error_code kNoParent = Code(ENOENT);
const std::error_code kTaken = Code(EEXIST);
// The code for a path the layer turns down itself: a NUL inside would end the C string early, and
// the system would act on the shorter path.
const std::error_code kInvalidName = Code(EINVAL);
const std::error_code kWrongDirection = Code(EBADF);
#endif

// A path the layer refuses to hand to the system.
std::string WithNul(const std::string& path) { return path + std::string(1, '\0') + "x"; }

class SystemErrors : public ::testing::Test {
 protected:
  // An error_code converts to true when it holds an error, so ASSERT_FALSE around a call means
  // that the call worked. The tests below use it the same way.
  void SetUp() override {
    WriteWholeFile(dir.file("file.txt"), "content");
    ASSERT_FALSE(MakeDirectory(dir.file("folder")));
  }
  TempDir dir;
};

// Runs MakeDirectory over paths that work and paths that fail, and compares the whole code. The
// cases go in order: new has to be made before inner can be made in it.
TEST_F(SystemErrors, MakeDirectoryTellsWhyItMadeNothing) {
  struct Case {
    std::string path;
    std::error_code error;
  };
  const Case cases[] = {
      {dir.file("new"), {}},
      {In(dir.file("new"), "inner"), {}},
      {dir.file("folder"), kTaken},
      {dir.file("file.txt"), kTaken},
      {In(dir.file("missing"), "inner"), kNoParent},
      {WithNul(dir.file("refused")), kInvalidName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDirectory(c.path), c.error) << c.path;
    if (!c.error) {
      EXPECT_TRUE(PathExists(c.path)) << c.path;
    }
  }
  // A missing parent is not made on the way, and the refused path was not cut at its NUL and made
  // as refused.
  EXPECT_FALSE(PathExists(dir.file("missing")));
  EXPECT_FALSE(PathExists(dir.file("refused")));
}

// Puts reading and writing behind one function type, so that a single table holds both. Cases
// common to both systems come first; those that differ are appended from apart.
TEST_F(SystemErrors, AnOpenTellsWhyTheFileIsNotOpen) {
  using Open = std::error_code (*)(RegularFile&, const std::string&);
  const Open reading = [](RegularFile& f, const std::string& p) { return f.OpenForReading(p); };
  const Open writing = [](RegularFile& f, const std::string& p) {
    return f.OpenForWriting(p, RegularFile::Writes::atOffsets);
  };
  struct Case {
    const char* what;
    Open open;
    std::string path;
    std::error_code error;
  };
  std::vector<Case> cases = {
      {"read", reading, dir.file("file.txt"), {}},
      {"read", reading, dir.file("missing.txt"), kMissing},
      {"read", reading, In(dir.file("missing"), "file.txt"), kNoParent},
      {"read", reading, WithNul(dir.file("file.txt")), kInvalidName},
      {"write", writing, dir.file("file.txt"), {}},
      {"write", writing, In(dir.file("missing"), "file.txt"), kNoParent},
      {"write", writing, WithNul(dir.file("made.txt")), kInvalidName},
  };
#if defined(_WIN32)
  const Case apart[] = {
      // A device name never reaches the system.
      {"read", reading, dir.file("nul"), kInvalidName},
      {"read", reading, dir.file("folder"), kDirectoryAsFile},
      {"write", writing, dir.file("folder"), kDirectoryAsFile},
  };
#else
  // Without a reader a FIFO refuses a writer that does not wait (ENXIO):
  // only reading reaches its type.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const Case apart[] = {
      // A directory opens for reading; only its type shows it is no file.
      {"read", reading, dir.file("folder"), NotARegularFile()},
      {"write", writing, dir.file("folder"), Code(EISDIR)},
      {"read", reading, "/dev/null", NotARegularFile()},
      {"write", writing, "/dev/null", NotARegularFile()},
      {"read", reading, dir.file("fifo"), NotARegularFile()},
  };
#endif
  cases.insert(cases.end(), std::begin(apart), std::end(apart));
  for (const Case& c : cases) {
    RegularFile file;
    EXPECT_EQ(c.open(file, c.path), c.error) << c.what << " " << c.path;
    // False after the write that works too: file.txt was there already.
    EXPECT_FALSE(file.created()) << c.path;
  }
  EXPECT_FALSE(PathExists(dir.file("missing")));
  // Has to come before the open below, which makes this very file; until then its presence would
  // mean that the path with a NUL had been cut short.
  EXPECT_FALSE(PathExists(dir.file("made.txt")));

  RegularFile made;
  EXPECT_FALSE(made.OpenForWriting(dir.file("made.txt"), RegularFile::Writes::atTheEnd));
  EXPECT_TRUE(made.created());
}

// Opens the file for one direction, tries the other, and checks that the failed calls changed
// nothing and that the object can still be closed.
TEST_F(SystemErrors, AFileOpenedOneWayFailsTheOtherWithTheSystemsCode) {
  RegularFile reader;
  ASSERT_FALSE(reader.OpenForReading(dir.file("file.txt")));
  EXPECT_EQ(reader.WriteAt(0, "x", 1), kWrongDirection);
  // Starts at 99 so that the 0 expected below must have been put there by Append.
  uint64_t written = 99;
  EXPECT_EQ(reader.Append("x", 1, &written), kWrongDirection);
  EXPECT_EQ(written, 0u);
#if defined(_WIN32)
  // Which code depends on the system (Wine gives ERROR_INVALID_PARAMETER).
  EXPECT_TRUE(reader.Truncate(1));
#else
  EXPECT_EQ(reader.Truncate(1), Code(EINVAL));  // ftruncate's answer for a reading descriptor
#endif
  const Result<uint64_t> size = reader.CurrentSize();
  ASSERT_TRUE(size) << size.error().message();
  // content has seven bytes: the refused write, append and truncation left it whole.
  EXPECT_EQ(*size, 7u);
  EXPECT_FALSE(reader.Close());
  EXPECT_FALSE(reader.Close()) << "nothing left to close is no failure";

  RegularFile writer;
  ASSERT_FALSE(writer.OpenForWriting(dir.file("file.txt"), RegularFile::Writes::atOffsets));
  char byte = 0;
  const Result<size_t> got = writer.Read(&byte, 1);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), kWrongDirection);
  // Offset 7 is just past the seven bytes, so the file grows to content!, which also shows that
  // opening with atOffsets did not empty it.
  EXPECT_FALSE(writer.WriteAt(7, "!", 1));
  EXPECT_FALSE(writer.Close());
  EXPECT_EQ(testsupport::ReadWholeFile(dir.file("file.txt")), "content!");
}

TEST_F(SystemErrors, RemoveFileTellsWhyTheFileStays) {
  EXPECT_FALSE(RemoveFile(dir.file("file.txt")));
  EXPECT_FALSE(PathExists(dir.file("file.txt")));
  EXPECT_EQ(RemoveFile(dir.file("file.txt")), kMissing);
  EXPECT_EQ(RemoveFile(In(dir.file("missing"), "file.txt")), kNoParent);
  // Cut at its NUL, this path would name the folder, which is why the folder is checked
  // afterwards.
  EXPECT_EQ(RemoveFile(WithNul(dir.file("folder"))), kInvalidName);
  EXPECT_TRUE(PathExists(dir.file("folder")));
}

// ProbeExistence hands back whether the path exists and, in some cases, the error its search left.
// The Windows table expects a code for both failed searches but none for the path with a NUL; the
// other table expects none at all.
TEST_F(SystemErrors, OnlyAWindowsSearchLeavesAnErrorToLog) {
  struct Case {
    std::string path;
    bool exists;
    std::optional<std::error_code> searchError;  // checked where it is not left to the system
  };
#if defined(_WIN32)
  const Case cases[] = {
      {dir.file("missing.txt"), false, kMissing},
      {In(dir.file("missing"), "file.txt"), false, kNoParent},
      {WithNul(dir.file("file.txt")), false, std::nullopt},
  };
  for (const Case& c : cases) {
    const ExistenceProbe probe = ProbeExistence(c.path);
    EXPECT_EQ(probe.exists, c.exists) << c.path;
    EXPECT_EQ(probe.searchError, c.searchError) << c.path;
  }
  // A search that finds something leaves whatever code the system left.
  EXPECT_TRUE(ProbeExistence(dir.file("file.txt")).searchError);
  EXPECT_TRUE(ExistenceProbesReportErrors());
#else
  const Case cases[] = {
      {dir.file("file.txt"), true, std::nullopt},
      {dir.file("missing.txt"), false, std::nullopt},
      {In(dir.file("missing"), "file.txt"), false, std::nullopt},
      {WithNul(dir.file("file.txt")), false, std::nullopt},
  };
  for (const Case& c : cases) {
    const ExistenceProbe probe = ProbeExistence(c.path);
    EXPECT_EQ(probe.exists, c.exists) << c.path;
    // An empty optional equals nothing but another empty one, so nullopt here demands that no code
    // was set, not even a zero one.
    EXPECT_EQ(probe.searchError, c.searchError) << c.path;
  }
  EXPECT_FALSE(ExistenceProbesReportErrors());
#endif
}

#if defined(_WIN32)
// A key of this test's own, so that tests running beside it see nothing of it.
const wchar_t kUserKey[] = L"Software\\corvane-system-errors-test";

// Holds the test's registry key for as long as the object lives: made in the constructor, deleted
// in the destructor, so reads must happen while it is in scope.
class UserKey {
 public:
  UserKey() {
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kUserKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &m_key, nullptr),
              ERROR_SUCCESS);
  }
  ~UserKey() {
    RegCloseKey(m_key);
    RegDeleteKeyW(HKEY_CURRENT_USER, kUserKey);
  }
  void Set(const wchar_t* name, const std::wstring& text) {
    // The registry counts bytes, terminator included: abcdefgh takes (8 + 1) * 2 = 18 bytes with
    // the two-byte wchar_t of Windows.
    EXPECT_EQ(RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

 private:
  HKEY m_key = nullptr;
};

TEST(RegistryErrors, AReadTellsWhichStepFailedAndTheRegistrysAnswer) {
  UserKey key;
  key.Set(L"Text", L"abcdefgh");
  struct Case {
    const char* key;
    const char* value;
    size_t bytes;
    bool keyOpened;
    std::error_code error;
    const char* text;
  };
  // A missing value and a missing key give the same code; keyOpened tells them apart. In the third
  // case 8 bytes cannot hold eight letters and a terminator, hence ERROR_MORE_DATA.
  const Case cases[] = {
      {"Software\\corvane-system-errors-test", "Text", 64, true, {}, "abcdefgh"},
      {"Software\\corvane-system-errors-test", "Missing", 64, true, kMissing, ""},
      {"Software\\corvane-system-errors-test", "Text", 8, true, Code(ERROR_MORE_DATA), ""},
      {"Software\\corvane-system-errors-test\\missing", "Text", 64, false, kMissing, ""},
  };
  for (const Case& c : cases) {
    const UserTextRead read = ReadUserText(c.key, c.value, c.bytes);
    EXPECT_EQ(read.keyOpened, c.keyOpened) << c.key << " " << c.value;
    EXPECT_EQ(read.text.error(), c.error) << c.key << " " << c.value;
    if (read.text) {
      EXPECT_EQ(*read.text, c.text);
    }
  }
  const Result<std::string> machine = ReadMachineText("SOFTWARE\\corvane-no-such-key", "PathExe");
  ASSERT_FALSE(machine);
  EXPECT_EQ(machine.error(), kMissing);
}
#else
// Both reads fail with ENOENT here, and keyOpened stays false as it does for a missing key on
// Windows.
TEST(RegistryErrors, WithoutARegistryEveryValueIsMissing) {
  const Result<std::string> machine = ReadMachineText("SOFTWARE\\Ostrel\\Corvane", "PathExe");
  ASSERT_FALSE(machine);
  EXPECT_EQ(machine.error(), Code(ENOENT));
  const UserTextRead user = ReadUserText("Software", "Personal", 64);
  EXPECT_FALSE(user.keyOpened);
  ASSERT_FALSE(user.text);
  EXPECT_EQ(user.text.error(), Code(ENOENT));
}
#endif

TEST(ThreadStart, AStartedThreadRunsTheBodyWithItsArgument) {
  // Atomic because the new thread writes it and this one reads it. It lives on this test's stack,
  // so the thread has to end before the test returns.
  std::atomic<int> seen{0};
  Result<std::unique_ptr<ThreadHandle>> thread = StartThread(
      [](void* argument) { static_cast<std::atomic<int>*>(argument)->store(7); }, &seen);
  ASSERT_TRUE(thread) << thread.error().message();
  ASSERT_TRUE(*thread);
  // Waiting first makes the check below certain: without it the load could come before the store.
  EXPECT_TRUE((*thread)->WaitForEnd(10000));
  EXPECT_EQ(seen.load(), 7);
}

}  // namespace
}  // namespace system_errors_test
