// getDefaultDir: the four names, the settings the page's local storage keeps,
// and the platform's own folder when nothing usable is stored.
#include <filesystem>
#include <memory>

#include "tests/fileaccess/fileaccess_fixture.h"
#if defined(_WIN32)
#include "tests/fileaccess/shell_folders.h"
#endif

namespace fileaccess_test {
namespace {

using testhost::Call;
using testhost::Fn;
using testsupport::ScopedEnv;

// Checks getDefaultDir by calling it on the root object as a page's script would, and compares the
// path of the node it gives, the exception it throws and the records it logs. The fixture points
// the platform's documents or home folder at `base`, a path in the test's temporary directory that
// it does not create, so the expected defaults are built from `product`. Store puts a setting in
// the page's local storage, PathOf asks for a name, and Records shows what was logged. Failures of
// the browser are brought about through host(), one chosen call at a time.
class DefaultDirectory : public FileAccess {
 protected:
  // The folder can be replaced after the base fixture is up because the plug-in looks it up at
  // each call; WithoutAHomeTheProductFolderIsInTheRoot changes HOME later still and sees the
  // effect at once.
  void SetUp() override {
    FileAccess::SetUp();
    // The folder the defaults are built on: the user's documents folder on
    // Windows, the home folder elsewhere.
#if defined(_WIN32)
    m_base = std::make_unique<ScopedShellFolders>();
    m_base->SetPersonal(std::filesystem::u8path(base).wstring());
#else
    m_base = std::make_unique<ScopedEnv>("HOME", base.c_str());
#endif
  }
  void TearDown() override {
    // Held by pointer so that the user's own folder is put back here, before the base fixture is
    // torn down, and not only when the fixture is destroyed.
    m_base.reset();
    // The log lies in the test's directory, so it goes before the base fixture ends. A test that
    // logged nothing has no such file, and the failure to remove it is ignored.
    std::remove(logPath().c_str());
    FileAccess::TearDown();
  }

  Outcome Default(const Value& name) { return Call(root, "getDefaultDir", {name}); }
  // The path of the node getDefaultDir gives, or a note of what came instead.
  std::string PathOf(const Value& name) {
    const Outcome o = Default(name);
    // The note cannot equal an expected path, so a failed call shows up in the comparison together
    // with its exception text.
    if (!o.ok || !o.value.isObject()) return "<failed: " + o.exception + ">";
    return testhost::Get(o.value, "path").value.asString();
  }
  // The key is the name with "def" in front: "savepath" is looked up as "defsavepath". The value
  // may have any script type, which the tests of unusable settings rely on.
  void Store(const char* key, const Value& value) {
    host().setProperty(host().localStorage(), key, value);
  }

  std::string logPath() const { return dir.file("diag.log"); }
  // The records written so far, each without its time line.
  std::string Records() const { return testsupport::LogRecords(logPath()); }

  // The order of these members matters: `product` is built from `base` and `sep`, and members are
  // initialized in the order of their declaration. The log variables are set here too, so they are
  // in place before SetUp runs.
  const std::string sep = std::string(1, testsupport::Separator());
  const std::string base = dir.file("user");
  const std::string product = base + sep + "Corvane";
  ScopedEnv logOn{"CORVANE_LOG", "on"};
  ScopedEnv logFile{"CORVANE_LOGPATH", logPath().c_str()};

 private:
#if defined(_WIN32)
  std::unique_ptr<ScopedShellFolders> m_base;
#else
  std::unique_ptr<ScopedEnv> m_base;
#endif
};

TEST_F(DefaultDirectory, EachNameHasItsFolderInTheProductFolder) {
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"savepath", product + sep + "Macros"},
      {"datapath", product + sep + "Datasources"},
      {"downpath", product + sep + "Downloads"},
      {"logpath", product},
  };
  for (const Case& c : cases) {
    const Outcome o = Default(c.name);
    ASSERT_TRUE(o.ok && o.value.isObject()) << c.name << ": " << o.exception;
    EXPECT_EQ(testhost::Get(o.value, "path").value.asString(), c.path) << c.name;
    // A node is given for a folder that does not exist; finding the default is no promise that it
    // is there.
    EXPECT_FALSE(testhost::Get(o.value, "exists").value.asBool()) << c.name;
  }
  // Nothing was made on the way, and every call gives a new node.
  EXPECT_FALSE(testsupport::PathExists(base));
  const Outcome first = Default("savepath");
  const Outcome second = Default("savepath");
  // Both outcomes are still held here, so the second node cannot have been given the address of a
  // freed first one.
  EXPECT_NE(first.value.asObject(), second.value.asObject());
}

TEST_F(DefaultDirectory, RefusesWhatNamesNoneOfTheFour) {
  // The message ends with the text that script passed, unchanged: "SavePath" gives "... but
  // 'SavePath' provided".
  const std::string variants =
      "getDefaultDir: Expecting default directory name. Variants: 'downpath', 'datapath', "
      "'logpath', 'savepath' but '";
  struct Case {
    std::vector<Value> args;
    std::string message;
  };
  // No argument and an explicit undefined are told apart: the first lacks a name, the second has
  // one of the wrong type. Names match exactly, so other case, a trailing blank, the folder's name
  // and the storage key are all refused. "%s%d" must come back as it is, which shows that the text
  // is not used as a format.
  const Case cases[] = {
      {{}, "getDefaultDir: Expecting default directory name"},
      {{Value(5)}, "getDefaultDir: Argument must be string"},
      {{Value(true)}, "getDefaultDir: Argument must be string"},
      {{Value::Null()}, "getDefaultDir: Argument must be string"},
      {{Value()}, "getDefaultDir: Argument must be string"},
      {{hostObject({{"path", Value("savepath")}})}, "getDefaultDir: Argument must be string"},
      {{Value("SavePath")}, variants + "SavePath' provided"},
      {{Value("savepath ")}, variants + "savepath ' provided"},
      {{Value("")}, variants + "' provided"},
      {{Value("Macros")}, variants + "Macros' provided"},
      {{Value("defsavepath")}, variants + "defsavepath' provided"},
      {{Value("%s%d")}, variants + "%s%d' provided"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Refused(Call(root, "getDefaultDir", c.args), c.message));
  }
  // A further argument changes nothing.
  const Outcome extra = Call(root, "getDefaultDir", {Value("logpath"), Value("savepath")});
  ASSERT_TRUE(extra.ok && extra.value.isObject());
  EXPECT_EQ(testhost::Get(extra.value, "path").value.asString(), product);
}

TEST_F(DefaultDirectory, TakesEachNamesOwnStoredSettingAsStored) {
  const std::string mine = dir.file("mine");
  Store("defsavepath", Value(mine));
  Store("defdatapath", Value(mine + sep + "data" + sep));  // normal form drops the separator
  // Neither this folder nor its parent exists; a stored setting is taken without asking whether it
  // can be reached.
  Store("defdownpath", Value(dir.file("missing") + sep + "down"));
  Store("deflogpath", Value("logs"));  // a bare name lands in the working directory
  EXPECT_EQ(PathOf("savepath"), mine);
  EXPECT_EQ(PathOf("datapath"), mine + sep + "data");
  EXPECT_EQ(PathOf("downpath"), dir.file("missing") + sep + "down");
  const std::string cwd = std::filesystem::current_path().u8string();
  EXPECT_EQ(PathOf("logpath"), cwd + sep + "logs");
  EXPECT_FALSE(testsupport::PathExists(mine));
}

TEST_F(DefaultDirectory, UsesTheDefaultWhenNothingUsableIsStored) {
  const std::string macros = product + sep + "Macros";
  struct Case {
    const char* label;
    Value stored;
  };
  // The object has a usable path property and still does not count: only a string that is not
  // empty replaces the default.
  const Case cases[] = {
      {"empty string", Value("")}, {"number", Value(5)},
      {"boolean", Value(true)},    {"null", Value::Null()},
      {"undefined", Value()},      {"object", hostObject({{"path", Value(dir.file("mine"))}})},
  };
  for (const Case& c : cases) {
    Store("defsavepath", c.stored);
    EXPECT_EQ(PathOf("savepath"), macros) << c.label;
  }
  // Settings are read at every call: a change counts at once.
  Store("defsavepath", Value(dir.file("mine")));
  EXPECT_EQ(PathOf("savepath"), dir.file("mine"));
  Store("defsavepath", Value(""));
  EXPECT_EQ(PathOf("savepath"), macros);
  // Another name's setting is no setting for this one.
  Store("defdatapath", Value(dir.file("mine")));
  EXPECT_EQ(PathOf("savepath"), macros);
  // Nothing cleared the log in between, so this covers all the calls above: falling back from an
  // unusable setting is no error and leaves no record.
  EXPECT_EQ(Records(), "");
}

TEST_F(DefaultDirectory, AnUnreadableStorageMeansTheDefault) {
  Store("defsavepath", Value(dir.file("mine")));
  const std::string macros = product + sep + "Macros";
  // The window's localStorage, then the key on it.
  for (int read = 1; read <= 2; ++read) {
    // The count starts anew in each round: 1 fails the read of localStorage on the window, 2 lets
    // that pass and fails the read of the key.
    host().failNth(Fn::getproperty, read);
    EXPECT_EQ(PathOf("savepath"), macros) << "read " << read;
    host().clearFailures();
  }
  // The window's property holds the storage's only reference.
  const Value storage(host().localStorage());
  host().setProperty(host().window(), "localStorage", Value("not an object"));
  EXPECT_EQ(PathOf("savepath"), macros);
  host().setProperty(host().window(), "localStorage", storage);
  // The setting counts again once the storage is back, so a failed read is not remembered.
  EXPECT_EQ(PathOf("savepath"), dir.file("mine"));
  EXPECT_EQ(Records(), "");
}

TEST_F(DefaultDirectory, WithoutAWindowOnlyTheLogTells) {
  // A missing window is graver than an unreadable storage: the call fails instead of giving the
  // default, and with an empty exception text, so the log record is the one place that names the
  // reason.
  host().failNth(Fn::getvalue, 1);
  const Outcome o = Default("savepath");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.exception, "");
  EXPECT_EQ(Records(), " Error: Failed to get window object, error =  1\n");
}

TEST_F(DefaultDirectory, ReportsANodeTheBrowserWouldNotMake) {
  // The folder is found, but the browser refuses the object for the node; unlike a missing window,
  // this reaches script as an exception.
  host().failNth(Fn::createobject, 1);
  EXPECT_TRUE(Refused(Default("logpath"), "getDefaultDir: Can not create node object"));
}

#if !defined(_WIN32)
TEST_F(DefaultDirectory, WithoutAHomeTheProductFolderIsInTheRoot) {
  // A HOME that is unset and one that is empty must act alike: nothing stands before "/Corvane".
  // The cast gives both list elements one type, without which the loop's list could not be
  // deduced.
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    // Lies over the fixture's own HOME and ends with each round.
    const ScopedEnv noHome("HOME", home);
    EXPECT_EQ(PathOf("savepath"), "/Corvane/Macros");
    EXPECT_EQ(PathOf("downpath"), "/Corvane/Downloads");
    EXPECT_EQ(PathOf("logpath"), "/Corvane");
  }
}
#endif

}  // namespace
}  // namespace fileaccess_test
