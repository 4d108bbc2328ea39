// The macOS bundle as `cmake --install` lays it out in a (scratch) home's
// Library/Internet Plug-Ins: the tree a macOS browser scans, the property
// list that it reads the MIME type from, and the executable that the list
// names, loaded by the macOS entry sequence. The list must say what the
// library itself answers, since browsers take one or the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "corvane_release.h"
#include "testhost/plugin_library.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kBundle =
    std::string(CORVANE_TEST_HOME) + "/Library/Internet Plug-Ins/npostrel.plugin";

std::string Plist() { return testsupport::ReadWholeFile(kBundle + "/Contents/Info.plist"); }

// The string under a top-level key ("" when absent); the list is the plain
// XML form that the build writes.
std::string PlistString(const std::string& plist, const std::string& key) {
  std::smatch m;
  const std::regex pattern("<key>" + key + "</key>\\s*<string>([^<]*)</string>");
  return std::regex_search(plist, m, pattern) ? m[1].str() : std::string();
}

struct MimeEntry {
  std::string type;
  std::string description;
  bool enabled = false;
};

std::vector<MimeEntry> PlistMimeTypes(const std::string& plist) {
  std::vector<MimeEntry> entries;
  std::smatch block;
  const std::regex types(
      "<key>WebPluginMIMETypes</key>\\s*<dict>((?:\\s*<key>[^<]*</key>\\s*<dict>[\\s\\S]*?</"
      "dict>)*)\\s*</dict>");
  if (!std::regex_search(plist, block, types)) return entries;
  const std::string body = block[1].str();
  const std::regex entry("<key>([^<]*)</key>\\s*<dict>([\\s\\S]*?)</dict>");
  for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it) {
    const std::string inner = (*it)[2].str();
    MimeEntry e;
    e.type = (*it)[1].str();
    e.description = PlistString(inner, "WebPluginTypeDescription");
    e.enabled = std::regex_search(inner, std::regex("<key>WebPluginTypeEnabled</key>\\s*<true/>"));
    entries.push_back(e);
  }
  return entries;
}

std::string ValueText(testhost::PluginLibrary& library, NPPVariable variable) {
  auto getValue = reinterpret_cast<NP_GetValueFunc>(library.symbol("NP_GetValue"));
  const char* text = nullptr;
  if (getValue == nullptr || getValue(nullptr, variable, &text) != NPERR_NO_ERROR || !text)
    return "";
  return text;
}

TEST(MacosBundle, HoldsThePropertyListAndTheExecutableItNamesAndNothingElse) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(kBundle))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), kBundle).generic_string());
  const std::string executable = PlistString(Plist(), "CFBundleExecutable");
  ASSERT_FALSE(executable.empty()) << "no CFBundleExecutable in " << kBundle;
  EXPECT_EQ(files, (std::set<std::string>{"Contents/Info.plist", "Contents/MacOS/" + executable}));
}

TEST(MacosBundle, DeclaresABrowserPlugInOfTheReleaseVersion) {
  const std::string plist = Plist();
  struct Case {
    const char* key;
    std::string value;
  } cases[] = {{"CFBundlePackageType", "BRPL"},
               {"CFBundleShortVersionString", CORVANE_VERSION},
               {"CFBundleVersion", CORVANE_VERSION},
               {"CFBundleIdentifier", "com.ostrel.corvane.npostrel"}};
  for (const Case& c : cases) EXPECT_EQ(PlistString(plist, c.key), c.value) << c.key;
}

TEST(MacosBundle, PropertyListSaysWhatTheExecutableAnswers) {
  const std::string plist = Plist();
  testhost::PluginLibrary library(kBundle + "/Contents/MacOS/" +
                                  PlistString(plist, "CFBundleExecutable"));
  ASSERT_TRUE(library.loaded());

  auto mimeDescription =
      reinterpret_cast<NP_GetMIMEDescriptionFunc>(library.symbol("NP_GetMIMEDescription"));
  ASSERT_NE(mimeDescription, nullptr);
  const std::vector<MimeEntry> types = PlistMimeTypes(plist);
  ASSERT_EQ(types.size(), 1u);
  // type, colon, extension list (the list declares none), colon, description
  EXPECT_EQ(types[0].type + "::" + types[0].description, mimeDescription());
  EXPECT_TRUE(types[0].enabled);
  EXPECT_NE(plist.find("<key>WebPluginExtensions</key>\n\t\t\t<array/>"), std::string::npos)
      << "the type declares file extensions";

  EXPECT_EQ(PlistString(plist, "WebPluginName"), ValueText(library, NPPVpluginNameString));
  EXPECT_EQ(PlistString(plist, "WebPluginDescription"),
            ValueText(library, NPPVpluginDescriptionString));
  // The macOS sequence: NP_GetEntryPoints, then NP_Initialize.
  EXPECT_EQ(library.initialize(), NPERR_NO_ERROR);
}

}  // namespace
