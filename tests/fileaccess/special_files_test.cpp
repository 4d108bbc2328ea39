// Files that are not regular files, and files too large for a script string:
// each of the four file methods fails at once, without waiting on the file
// and without reading it into memory.
#include <filesystem>

#include "tests/fileaccess/fileaccess_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace fileaccess_test {
namespace {

namespace fs = std::filesystem;

const char kReadRefusal[] = "readTextFile: Can not open file %s for reading";
const char kWriteRefusal[] = "writeTextFile: Can not open file %s for writing";
const char* const kWriters[] = {"writeTextFile", "appendTextFile", "writeBase64ToFile"};

class SpecialFiles : public FileAccess {
 protected:
  // Every method on `path`, taken at the node's word for an existing file.
  void ExpectEveryMethodRefuses(const std::string& path) {
    const Value node = MadeNode(path, true, false);
    EXPECT_TRUE(Refused(Read(node), Filled(kReadRefusal, path))) << path;
    for (const char* method : kWriters) {
      EXPECT_TRUE(Refused(Run(method, node, {Value("QUJD")}), Filled(kWriteRefusal, path)))
          << method << " on " << path;
    }
  }
};

TEST_F(SpecialFiles, DevicesAndPipesFailAtOnce) {
#if defined(_WIN32)
  // The null device, and a pipe whose server waits for a client: a read would
  // wait forever for bytes that never come.
  ExpectEveryMethodRefuses("NUL");
  const wchar_t* pipeName = L"\\\\.\\pipe\\corvane-special-file-test";
  HANDLE pipe = CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  ExpectEveryMethodRefuses("\\\\.\\pipe\\corvane-special-file-test");
  CloseHandle(pipe);
#else
  // A FIFO with no writer would keep a read waiting forever, and one with no
  // reader a write; /dev/zero never ends; /dev/null swallows what is written.
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path :
       {fifo, std::string("/dev/zero"), std::string("/dev/null"), std::string("/dev/urandom")}) {
    ExpectEveryMethodRefuses(path);
  }
  // Through nodes made by the plug-in too, which see the FIFO as an existing file.
  EXPECT_TRUE(Refused(Read(Node(fifo)), Filled(kReadRefusal, fifo)));
  EXPECT_TRUE(
      Refused(Run("appendTextFile", Node(fifo), {Value("x")}), Filled(kWriteRefusal, fifo)));
#endif
}

TEST_F(SpecialFiles, AFileTooLargeForAScriptStringFailsBeforeItIsRead) {
  // Sparse files: their size costs no disk, and a read of them would cost
  // 4 GiB of memory.
  struct Case {
    const char* name;
    uintmax_t size;
  };
  const Case cases[] = {
      {"one byte too many", uintmax_t{UINT32_MAX}},
      {"five GiB", uintmax_t{5} << 30},
  };
  for (const Case& c : cases) {
    const std::string file = dir.file("large.bin");
    testsupport::WriteWholeFile(file, "");
    std::error_code error;
    fs::resize_file(fs::u8path(file), c.size, error);
    if (error) GTEST_SKIP() << "this file system keeps no sparse file of " << c.size << " bytes";
    EXPECT_TRUE(Refused(Read(Node(file)), Filled("readTextFile: File %s is too large", file)))
        << c.name;
  }
}

}  // namespace
}  // namespace fileaccess_test
