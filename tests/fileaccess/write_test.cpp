// writeTextFile, appendTextFile and writeBase64ToFile: the exact bytes each
// leaves on disk, the checks made before the file is touched, and writes that
// fail after the file opened.
#include <filesystem>

#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

namespace fs = std::filesystem;

using Writing = FileAccess;

const std::string kMark = "\xEF\xBB\xBF";

struct Step {
  const char* method;
  std::string argument;
};

TEST_F(Writing, LeavesExactlyTheBytesOfEachSequence) {
  struct Case {
    const char* label;
    const char* before;  // nullptr: no file
    std::vector<Step> steps;
    std::string onDisk;
  };
  const Case cases[] = {
      {"empty text", nullptr, {{"writeTextFile", ""}}, kMark},
      {"replaces longer content",
       "a much longer content",
       {{"writeTextFile", "abc"}},
       kMark + "abc"},
      {"append creates without mark", nullptr, {{"appendTextFile", "abc"}}, "abc"},
      {"append keeps content", "old", {{"appendTextFile", "new"}}, "oldnew"},
      {"write then appends in order",
       nullptr,
       {{"writeTextFile", "one"}, {"appendTextFile", "two"}, {"appendTextFile", "three"}},
       kMark + "onetwothree"},
      {"write after append replaces all",
       "x",
       {{"appendTextFile", "abc"}, {"writeTextFile", "d"}},
       kMark + "d"},
      {"text that starts with a mark",
       nullptr,
       {{"writeTextFile", kMark + "x"}},
       kMark + kMark + "x"},
      {"line feeds stay line feeds",
       nullptr,
       {{"writeTextFile", "a\nb\n"}, {"appendTextFile", "c\r\n"}},
       kMark + "a\nb\nc\r\n"},
      {"NUL characters are written",
       nullptr,
       {{"writeTextFile", std::string("a\0b", 3)}},
       kMark + std::string("a\0b", 3)},
      {"UTF-8 as given",
       nullptr,
       {{"appendTextFile",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC"}},
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC"},
      {"Base64 appends",
       nullptr,
       {{"writeBase64ToFile", "QUJD"}, {"writeBase64ToFile", "QUJD"}},
       "ABCABC"},
      {"Base64 after text",
       nullptr,
       {{"writeTextFile", "x"}, {"writeBase64ToFile", "eQ=="}},
       kMark + "xy"},
      {"empty Base64 creates the file", nullptr, {{"writeBase64ToFile", ""}}, ""},
  };
  for (const Case& c : cases) {
    const std::string file = dir.file("out.txt");
    std::error_code ec;
    fs::remove(fs::u8path(file), ec);
    if (c.before) WriteWholeFile(file, c.before);
    const Value node = Node(file);
    for (const Step& s : c.steps) {
      const Outcome o = Run(s.method, node, {Value(s.argument)});
      EXPECT_TRUE(o.ok) << c.label << ": " << s.method << ": " << o.exception;
      EXPECT_TRUE(o.value.isVoid()) << c.label;
    }
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadWholeFile(file, &bytes)) << c.label << ": no file";
    EXPECT_EQ(bytes, c.onDisk) << c.label;
  }
}

TEST_F(Writing, ReadsBackWhatWasWritten) {
  const std::string file = dir.file("round.txt");
  const Value node = Node(file);
  const std::string texts[] = {"", "abc", kMark + "x", NulFreeBytes(200000, 7)};
  for (const std::string& text : texts) {
    ASSERT_TRUE(Run("writeTextFile", node, {Value(text)}).ok);
    const Outcome o = Read(node);
    ASSERT_TRUE(o.ok) << o.exception;
    // The bare mark of an empty text is longer than nothing and so stays.
    EXPECT_TRUE(o.value.asString() == (text.empty() ? kMark : text)) << text.size() << " bytes";
  }
}

struct Refusal {
  const char* method;
  const char* directory;
  const char* unwritable;
  const char* argument;
  const char* missingFolder;  // the target's folder does not exist
};

const Refusal kRefusals[] = {
    {"writeTextFile", "writeTextFile: Can not write text to directory %s",
     "writeTextFile: Can not write to file %s", "writeTextFile: Argument 2 must be string",
     "writeTextFile: Can not open file %s for writing"},
    {"appendTextFile", "appendTextFile: can not write text to directory %s",
     "appendTextFile: Can not write to file %s", "appendTextFile: Argument 2 must be string",
     "appendTextFile: Can not write to file %s"},
    {"writeBase64ToFile", "writeBase64ToFile: can not write data to directory %s",
     "writeBase64ToFile: Can not write to file %s", "writeBase64ToFile: Argument 2 must be string",
     "writeBase64ToFile: Can not write to file %s"},
};

TEST_F(Writing, RefusesDirectoriesBeforeLookingAtTheArgument) {
  for (const Refusal& r : kRefusals) {
    for (const std::vector<Value>& more : {std::vector<Value>{}, {Value(5)}, {Value("QUJD")}}) {
      EXPECT_TRUE(Refused(Run(r.method, Node(dir.path()), more), Filled(r.directory, dir.path())))
          << r.method << " with " << more.size() << " more arguments";
    }
  }
}

TEST_F(Writing, RefusesAnArgumentThatIsNoStringAndLeavesTheFile) {
  const std::string file = dir.file("kept.txt");
  WriteWholeFile(file, "kept");
  for (const Refusal& r : kRefusals) {
    const std::vector<Value> seconds[] = {{},
                                          {Value(5)},
                                          {Value(2.5)},
                                          {Value(false)},
                                          {Value::Null()},
                                          {Value()},
                                          {hostObject({{"length", 0}})}};
    for (const std::vector<Value>& more : seconds) {
      EXPECT_TRUE(Refused(Run(r.method, Node(file), more), r.argument))
          << r.method << (more.empty() ? " without" : " with ") << " second argument";
    }
  }
  EXPECT_EQ(ReadWholeFile(file), "kept");
}

TEST_F(Writing, RefusesAReadOnlyFileAndKeepsIt) {
  const std::string file = dir.file("read-only.txt");
  WriteWholeFile(file, "kept");
  for (const Refusal& r : kRefusals) {
    EXPECT_TRUE(Refused(Run(r.method, MadeNode(file, true, false, false), {Value("QUJD")}),
                        Filled(r.unwritable, file)))
        << r.method << " on a script-made node";
  }
  // The owner's write bit decides, for every user including root.
  fs::permissions(fs::u8path(file),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Value node = Node(file);
  if (testhost::Get(node, "isWritable").value.asBool()) {
    // Wine run by root opens a read-only file for writing.
    GTEST_SKIP() << "this system lets the user open a read-only file for writing";
  }
  for (const Refusal& r : kRefusals) {
    EXPECT_TRUE(Refused(Run(r.method, node, {Value("QUJD")}), Filled(r.unwritable, file)))
        << r.method;
  }
  EXPECT_EQ(ReadWholeFile(file), "kept");
}

TEST_F(Writing, TakesNamesOutsideAscii) {
  const std::string file = dir.file(
      "Gr\xC3\xBC\xC3\x9F"
      "e-\xE6\x97\xA5\xE6\x9C\xAC.txt");
  const Value node = Node(file);
  ASSERT_TRUE(Run("writeTextFile", node, {Value("\xE2\x82\xAC")}).ok);
  ASSERT_TRUE(Run("appendTextFile", node, {Value(" 5")}).ok);
  ASSERT_TRUE(Run("writeBase64ToFile", node, {Value("IQ==")}).ok);
  EXPECT_EQ(ReadWholeFile(file), kMark + "\xE2\x82\xAC 5!");
  const Outcome o = Read(node);
  ASSERT_TRUE(o.ok) << o.exception;
  EXPECT_EQ(o.value.asString(), "\xE2\x82\xAC 5!");
}

// A node whose path holds a NUL names no file: no method may act on the part
// before the NUL, even where that part is a file that could be written.
TEST_F(Writing, APathHoldingANulReachesNoFile) {
  const std::string prefix = dir.file("victim");
  WriteWholeFile(prefix, "keep");
  const std::string nulPath = prefix + std::string("\0.txt", 5);
  for (const char* method : {"writeTextFile", "appendTextFile", "writeBase64ToFile"}) {
    const Outcome o = Run(method, Node(nulPath), {Value("QUJD")});
    EXPECT_FALSE(o.ok) << method;
    EXPECT_FALSE(o.exception.empty()) << method;
  }
  EXPECT_FALSE(Read(Node(nulPath)).ok);
  EXPECT_EQ(ReadWholeFile(prefix), "keep");
}

TEST_F(Writing, RefusesAPathWhoseFolderIsMissing) {
  // Replacing opens the file, which fails; appending asks the node, whose test
  // for a missing path is an open too.
  const std::string file = testsupport::In(dir.file("no-folder"), "f.txt");
  for (const Refusal& r : kRefusals) {
    EXPECT_TRUE(Refused(Run(r.method, Node(file), {Value("QUJD")}), Filled(r.missingFolder, file)))
        << r.method;
  }
  EXPECT_FALSE(testsupport::PathExists(dir.file("no-folder")));
}

TEST_F(Writing, ReplacesAFileInAReadOnlyFolderButCreatesNone) {
#if defined(_WIN32)
  GTEST_SKIP() << "a folder's read-only attribute does not keep files out on Windows";
#else
  const std::string folder = dir.file("locked");
  fs::create_directory(folder);
  WriteWholeFile(folder + "/present.txt", "old");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_TRUE(Run("writeTextFile", Node(folder + "/present.txt"), {Value("new")}).ok);
  EXPECT_EQ(ReadWholeFile(folder + "/present.txt"), kMark + "new");
  if (RunningAsRoot()) {
    GTEST_SKIP() << "root creates files in a folder without write permission";
  }
  const std::string file = folder + "/new.txt";
  for (const Refusal& r : kRefusals) {
    EXPECT_TRUE(Refused(Run(r.method, Node(file), {Value("QUJD")}), Filled(r.missingFolder, file)))
        << r.method;
  }
  EXPECT_FALSE(testsupport::PathExists(file));
#endif
}

TEST_F(Writing, AsksAMissingPathWhetherItIsWritableOnlyWhenAppending) {
  // A node that does not exist and cannot say whether it is writable: only
  // the replacing writer may do without the answer.
  const std::string file = dir.file("unasked.txt");
  const Value node = hostObject({{"exists", false}, {"path", file}, {"isDir", false}});
  EXPECT_TRUE(
      Refused(Run("appendTextFile", node, {Value("a")}), "Could not get property isWritable"));
  EXPECT_TRUE(Refused(Run("writeBase64ToFile", node, {Value("QUJD")}),
                      "Could not get property isWritable"));
  EXPECT_FALSE(testsupport::PathExists(file));
  const Outcome o = Run("writeTextFile", node, {Value("a")});
  EXPECT_TRUE(o.ok) << o.exception;
  EXPECT_EQ(ReadWholeFile(file), kMark + "a");
  // A node that says it is missing is not asked whether it is a directory.
  EXPECT_TRUE(Run("appendTextFile", MadeNode(file, false, true), {Value("b")}).ok);
  EXPECT_EQ(ReadWholeFile(file), kMark + "ab");
}

// The full-disk device would take the bytes and refuse them; like every
// device it is no regular file, and the writers refuse it before writing.
std::string FullDisk() {
#if defined(_WIN32)
  return "Z:\\dev\\full";
#else
  return "/dev/full";
#endif
}

TEST_F(Writing, RefusesTheFullDiskDeviceAtOnce) {
  if (!fs::exists(fs::u8path(FullDisk()))) {
    GTEST_SKIP() << "no full-disk device to write to";
  }
  const Value node = MadeNode(FullDisk(), true, false);
  const std::string large = NulFreeBytes(1 << 20, 3);
  for (const Refusal& r : kRefusals) {
    for (const std::string* data : {&kMark, &large}) {
      EXPECT_TRUE(Refused(Run(r.method, node, {Value(*data)}),
                          Filled("writeTextFile: Can not open file %s for writing", FullDisk())))
          << r.method << " with " << data->size() << " bytes";
    }
  }
}

TEST_F(Writing, ChecksTheArgumentBeforeAskingAMissingPathAnything) {
  // Asking a missing path whether it is writable creates it; a call that
  // fails on its argument leaves no file behind.
  const std::string file = dir.file("never.txt");
  for (const Refusal& r : kRefusals) {
    for (const std::vector<Value>& more : {std::vector<Value>{}, {Value(5)}, {Value::Null()}}) {
      EXPECT_TRUE(Refused(Run(r.method, Node(file), more), r.argument)) << r.method;
      EXPECT_FALSE(testsupport::PathExists(file)) << r.method;
    }
  }
}

TEST_F(Writing, KeepsTheFileItselfWhenReplacingIt) {
  // Same file, not a new one renamed over it: a hard link sees the new
  // content and the permissions stay.
  const std::string file = dir.file("linked.txt");
  const std::string link = dir.file("link.txt");
  WriteWholeFile(file, "old content, longer than the new");
  fs::create_hard_link(fs::u8path(file), fs::u8path(link));
  fs::permissions(fs::u8path(file),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::perms before = fs::status(fs::u8path(file)).permissions();
  for (const Step& step : {Step{"writeTextFile", "new"}, Step{"appendTextFile", "+"},
                           Step{"writeBase64ToFile", "QUJD"}}) {
    const Outcome o = Run(step.method, Node(file), {Value(step.argument)});
    EXPECT_TRUE(o.ok) << step.method << ": " << o.exception;
  }
  EXPECT_EQ(ReadWholeFile(link), kMark + "new+ABC");
  EXPECT_EQ(fs::status(fs::u8path(file)).permissions(), before);
}

TEST_F(Writing, NamesThatAreNotUtf8NameNoFile) {
#if !defined(_WIN32)
  GTEST_SKIP() << "POSIX file names are bytes; any of them names a file";
#else
  // Converted leniently, both names would become the same file.
  for (const char* name : {"bad\xFF.txt", "bad\xFE.txt", "bad\xC3.txt"}) {
    const std::string file = dir.file(name);
    for (const Refusal& r : kRefusals) {
      EXPECT_FALSE(Run(r.method, MadeNode(file, false, false), {Value("QUJD")}).ok) << r.method;
    }
    EXPECT_FALSE(Read(MadeNode(file, true, false)).ok);
  }
  EXPECT_TRUE(fs::is_empty(fs::u8path(dir.path())));
#endif
}

}  // namespace
}  // namespace fileaccess_test
