// What the POSIX handles add: links and special files listed as
// themselves, link texts kept, and a handle that a swapped name cannot lead
// astray.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "tests/platform/directory_fixture.h"

namespace directory_test {
namespace {

// Adds a folder link, a dangling link, a FIFO and a socket to the fixture's tree, then asks for
// their types twice: through the listing and through Stat, which must name the entry itself and
// not what it leads to.
TEST_F(DirectoryTest, ListsLinksAndSpecialFilesAsThemselves) {
  fs::create_directory_symlink(dir.file("full"), dir.file("to-folder"));
  fs::create_symlink("no-such-target", dir.file("dangling"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const std::string socketPath = dir.file("socket");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array, so a long temporary path must stop the test here. The strict
  // comparison keeps one byte for the terminator, which the zeroed address supplies, since
  // std::string::copy writes none.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing a bound socket does not remove its name, so the entry is still there to be listed.
  close(listener);

  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  const std::map<std::string, EntryType> names = ByName(Listing(directory));
  const std::map<std::string, EntryType> want = {{"to-folder", EntryType::Link},
                                                 {"dangling", EntryType::Link},
                                                 {"fifo", EntryType::Special},
                                                 {"socket", EntryType::Special}};
  for (const auto& [name, type] : want) {
    ASSERT_EQ(names.count(name), 1u) << name;
    // A listing may leave the type Unknown; the Stat below has to settle it in that case.
    if (names.at(name) != EntryType::Unknown) {
      EXPECT_EQ(names.at(name), type) << name;
    }
    EXPECT_EQ(directory.Stat(name)->type, type) << name;
  }
  // Opening refuses a link unless told to follow it; a child is never
  // opened through one.
  EXPECT_FALSE(Directory::Open(dir.file("to-folder")));
  EXPECT_TRUE(Directory::Open(dir.file("to-folder"), Directory::FinalLink::Follow));
  EXPECT_FALSE(directory.OpenChild("to-folder"));

  // Unlinking a link leaves what it points to.
  EXPECT_EQ(directory.Unlink("to-folder"), std::error_code());
  EXPECT_EQ(ReadWholeFile(dir.file("full") + "/inner.txt"), "inner");
  EXPECT_EQ(directory.Unlink("fifo"), std::error_code());
  EXPECT_TRUE(IsOneOf(directory.Stat("fifo").error(), {ENOENT}));
}

TEST_F(DirectoryTest, LinksKeepTheirTextUnchanged) {
  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  // A link's text is not resolved when the link is made, so targets that do not exist are fine,
  // and so is one of 300 characters, longer than the 255 bytes Linux file systems commonly allow
  // one name.
  const std::string texts[] = {"../up/and/over", "/absolute/path", "no-such-target", "plain.txt",
                               std::string(300, 'x')};
  int n = 0;
  for (const std::string& text : texts) {
    const std::string name = "link" + std::to_string(n++);
    ASSERT_EQ(directory.MakeSymbolicLink(name, text, false), std::error_code()) << text;
    // Read back through std::filesystem too, so that an error MakeSymbolicLink and
    // ReadSymbolicLink shared could not cancel itself out.
    EXPECT_EQ(fs::read_symlink(U8(dir.file(name))).u8string(), text);
    const Result<std::string> read = directory.ReadSymbolicLink(name);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read, text);
    EXPECT_EQ(directory.Stat(name)->type, EntryType::Link);
  }
  EXPECT_TRUE(NameIsTaken(directory.MakeSymbolicLink("link0", "other", false)));
  EXPECT_TRUE(IsOneOf(directory.ReadSymbolicLink("plain.txt").error(), {EINVAL}));
  EXPECT_TRUE(IsOneOf(directory.ReadSymbolicLink("missing").error(), {ENOENT}));
}

// A handle stays with its directory when the name it was opened by is
// swapped for a link to another folder: nothing reaches that folder.
TEST_F(DirectoryTest, AHandleIsNotLedThroughASwappedName) {
  fs::create_directory(U8(dir.file("outside")));
  // The same file name as in full, with other contents: a lookup by path after the swap would find
  // this file, and the checks below would show it.
  WriteWholeFile(dir.file("outside") + "/inner.txt", "outside");
  const Result<Directory> full = Directory::Open(dir.file("full"));
  ASSERT_TRUE(full);
  // The handle is opened before this rename, which also frees the name full for the link.
  fs::rename(U8(dir.file("full")), U8(dir.file("moved")));
  fs::create_directory_symlink(dir.file("outside"), dir.file("full"));

  EXPECT_EQ(full->Unlink("inner.txt"), std::error_code());
  EXPECT_FALSE(PathExists(dir.file("moved") + "/inner.txt"));
  EXPECT_EQ(ReadWholeFile(dir.file("outside") + "/inner.txt"), "outside");
  EXPECT_EQ(*full->identity(), *Directory::Open(dir.file("moved"))->identity());

  const Result<Directory> top = Directory::Open(dir.path());
  ASSERT_TRUE(top);
  // A handle on the parent now meets the link under that name, and OpenChild must refuse it.
  EXPECT_FALSE(top->OpenChild("full"));
  EXPECT_EQ(top->Stat("full")->type, EntryType::Link);
}

}  // namespace
}  // namespace directory_test
