// The allowed-origins lists as files: where the user's lives, what counts as
// no list and what as an unreadable one.
#include <gtest/gtest.h>

#include "platform/origin_lists.h"
#include "tests/support/test_support.h"

namespace {

using State = OriginListRead::State;

#if defined(CORVANE_MACOS_ENTRY)
const char kUserPlace[] = "/Library/Application Support/Corvane/allowed-origins";
#else
const char kUserPlace[] = "/corvane/allowed-origins";
#endif

// Points HOME at a fresh folder and clears XDG_CONFIG_HOME, so that the list of whoever runs the
// tests is not read. dir stands first because home's initializer takes its path.
class UserOriginList : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  testsupport::ScopedEnv home{"HOME", dir.path().c_str()};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", nullptr};

  // The folder below which the user's list is looked for.
  std::string Base() const {
#if defined(CORVANE_MACOS_ENTRY)
    return dir.path();
#else
    return dir.path() + "/.config";
#endif
  }
  // Puts bytes at kUserPlace below base. The single quotes keep a folder name such as Application
  // Support one word for the shell.
  void Write(const std::string& base, const std::string& bytes) {
    const std::string file = base + kUserPlace;
    std::string folder = file.substr(0, file.rfind('/'));
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    testsupport::WriteWholeFile(file, bytes);
  }
};

TEST_F(UserOriginList, IsAbsentUntilWritten) {
  OriginListRead list = ReadUserOriginList();
  EXPECT_EQ(list.state, State::absent);
  // A CRLF line, an empty line, an indented comment and a last line without a line end: the four
  // entries below show that line ends are cut off while blank lines and comments are handed on as
  // they stand.
  Write(Base(), "https://app.example\r\n\n  # x\nfile://");
  list = ReadUserOriginList();
  EXPECT_EQ(list.state, State::read);
  EXPECT_EQ(list.where, Base() + kUserPlace);
  EXPECT_EQ(list.entries,
            (std::vector<std::string>{"https://app.example", "", "  # x", "file://"}));
}

#if !defined(CORVANE_MACOS_ENTRY)
TEST_F(UserOriginList, FollowsAnAbsoluteXdgConfigHomeOnly) {
  testsupport::TempDir other;
  Write(other.path(), "https://other.example\n");
  Write(Base(), "https://app.example\n");
  const struct {
    const char* value;
    const char* entry;
  } cases[] = {
      {other.path().c_str(), "https://other.example"},
      {"", "https://app.example"},
      {"relative/config", "https://app.example"},
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", c.value);
    const OriginListRead list = ReadUserOriginList();
    ASSERT_EQ(list.state, State::read) << c.value;
    EXPECT_EQ(list.entries, std::vector<std::string>{c.entry}) << c.value;
  }
  // The loop's last override has ended here, so the fixture's null XDG_CONFIG_HOME holds again.
  testsupport::ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(ReadUserOriginList().state, State::absent) << "no home and no XDG_CONFIG_HOME";
}
#endif

TEST_F(UserOriginList, ThatExistsButCannotBeReadIsUnreadable) {
  // The second file has 70000 bytes, more than the 65536 of 64 KiB; tr turns its zero bytes into
  // letters.
  const struct {
    const char* what;
    std::string setUp;
    const char* why;
  } cases[] = {
      {"a folder", "mkdir -p '" + Base() + kUserPlace + "'", "Is a directory"},
      {"too large", "head -c 70000 /dev/zero | tr '\\0' a > '" + Base() + kUserPlace + "'",
       "larger than 64 KiB"},
  };
  for (const auto& c : cases) {
    // Each round starts from nothing: mkdir -p makes the list's path as folders and rmdir takes
    // the last one away, which leaves its parent ready for setUp to put a folder or a file there.
    // The status checked is that of setUp, the last command.
    ASSERT_EQ(std::system(("rm -rf '" + Base() + "'; mkdir -p '" + Base() + kUserPlace +
                           "'; rmdir '" + Base() + kUserPlace + "'; " + c.setUp)
                              .c_str()),
              0)
        << c.what;
    const OriginListRead list = ReadUserOriginList();
    EXPECT_EQ(list.state, State::unreadable) << c.what;
    EXPECT_EQ(list.why, c.why) << c.what;
  }
}

}  // namespace
