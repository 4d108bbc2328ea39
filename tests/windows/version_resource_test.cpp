// Reads the version resources of the built plug-in libraries back the way a
// browser's plug-in scan does (US English, code page 1252 string block) and
// compares them with what each plug-in must declare.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "corvane_release.h"
#include "tests/support/test_support.h"

#ifndef CORVANE_NPOSTREL_FILE
// A null path marks a plug-in that this build lacks; BuiltPlugins then leaves it out of every
// test.
#define CORVANE_NPOSTREL_FILE nullptr
#endif
#ifndef CORVANE_NPWENDEL_FILE
#define CORVANE_NPWENDEL_FILE nullptr
#endif

namespace {

struct StringValue {
  const wchar_t* key;
  const wchar_t* text;
};

struct PluginResource {
  const char* name;
  const char* file;     // as built, a Linux path; null when the plug-in is not built
  const char* version;  // file and product version of the fixed part
  std::vector<StringValue> strings;
};

// BuiltPlugins takes begin and end from two separate calls, so both must return the same vector; a
// copy per call would give iterators of different containers.
const std::vector<PluginResource>& AllPlugins() {
  static const std::vector<PluginResource> plugins = {
      {"npostrel",
       CORVANE_NPOSTREL_FILE,
       "1.0.0.1",
       {{L"MIMEType", L"application/x-corvane-plugin"},
        {L"FileExtents", L"*"},
        {L"FileOpenName", L"npostrel"},
        {L"FileDescription", L"npostrel"},
        {L"ProductName", L"Corvane Plugin"},
        {L"InternalName", L"npostrel"},
        {L"OriginalFilename", L"npostrel.dll"},
        {L"FileVersion", L"1, 0, 0, 1"},
        {L"ProductVersion", L"1, 0, 0, 1"},
        {L"Comments", L"" CORVANE_RELEASE_TEXT}}},
      {"npwendel",
       CORVANE_NPWENDEL_FILE,
       "2.0.0.9",
       {{L"MIMEType", L"application/x-corvane-si-plugin"},
        {L"FileExtents", L"*"},
        {L"FileOpenName", L"npwendel"},
        {L"FileDescription", L"Corvane Scripting Interface Plugin"},
        {L"ProductName", L"Corvane Scripting Interface"},
        {L"InternalName", L"npwendel"},
        {L"OriginalFilename", L"npwendel.dll"},
        {L"FileVersion", L"2,0,0,9"},
        {L"ProductVersion", L"2,0,0,9"},
        {L"Comments", L"" CORVANE_RELEASE_TEXT}}},
  };
  return plugins;
}

std::vector<PluginResource> BuiltPlugins() {
  std::vector<PluginResource> built;
  std::copy_if(AllPlugins().begin(), AllPlugins().end(), std::back_inserter(built),
               [](const PluginResource& plugin) { return plugin.file != nullptr; });
  return built;
}

// Loads a file's whole version resource once and answers queries from that copy. Pointers returned
// by query lead into m_data, so they last only as long as the block. After a failed load m_data is
// empty and m_error holds the system's code, so check loaded() before querying.
class VersionBlock {
 public:
  explicit VersionBlock(const char* linuxPath) {
    std::wstring path = testsupport::WideWindowsPath(linuxPath);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
      m_error = GetLastError();
      return;
    }
    m_data.resize(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, m_data.data())) {
      m_error = GetLastError();
      // The buffer was already sized for the read; emptying it is what makes loaded() report the
      // failure.
      m_data.clear();
    }
  }

  bool loaded() const { return !m_data.empty(); }
  DWORD error() const { return m_error; }

  // The value under `subBlock` and its length as VerQueryValueW reports it,
  // or null when the block has no such entry.
  const void* query(const std::wstring& subBlock, UINT* length) const {
    void* value = nullptr;
    *length = 0;
    if (!VerQueryValueW(m_data.data(), subBlock.c_str(), &value, length)) return nullptr;
    return value;
  }

 private:
  std::vector<BYTE> m_data;
  DWORD m_error = 0;
};

std::string VersionText(DWORD high, DWORD low) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
                unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
  return text;
}

// --- The string table, one case per plug-in and key ---

struct StringCase {
  const char* plugin;
  const char* file;
  StringValue value;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.plugin; }

// Flattens plug-ins and keys into one list, so a wrong entry fails under its own test name and the
// others still run. With both plug-ins built, ten strings each make 20 cases.
std::vector<StringCase> StringCases() {
  std::vector<StringCase> cases;
  for (const PluginResource& plugin : BuiltPlugins())
    for (const StringValue& value : plugin.strings)
      cases.push_back({plugin.name, plugin.file, value});
  return cases;
}

class VersionStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(VersionStringTest, HoldsTheDeclaredText) {
  const StringCase& c = GetParam();
  VersionBlock block(c.file);
  ASSERT_TRUE(block.loaded()) << c.file << ": no version resource, error " << block.error();

  UINT length = 0;
  // The block name is hexadecimal: 0409 is US English and 04E4 is code page 1252.
  const void* value =
      block.query(std::wstring(L"\\StringFileInfo\\040904E4\\") + c.value.key, &length);
  ASSERT_NE(value, nullptr) << "no entry in the 040904E4 block";
  // Guards the subtraction below: length is unsigned, so 0 - 1 would wrap to a huge count.
  ASSERT_GT(length, 0u);
  // The length counts the terminating NUL: nothing may follow the text.
  std::wstring text(static_cast<const wchar_t*>(value), length - 1);
  // "npostrel" must report a length of 9. An extra NUL counted in the resource would stay in the
  // string and make the comparison fail.
  EXPECT_EQ(text, c.value.text);
}

// GoogleTest accepts only letters, digits and underscores in these names, giving for example
// npostrel_MIMEType. The narrowing cast loses nothing because the declared keys are plain ASCII.
std::string StringCaseName(const testing::TestParamInfo<StringCase>& param) {
  std::string name = std::string(param.param.plugin) + "_";
  for (const wchar_t* key = param.param.value.key; *key; ++key) name += static_cast<char>(*key);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Plugins, VersionStringTest, testing::ValuesIn(StringCases()),
                         StringCaseName);

// --- The fixed part and the translation table, one case per plug-in ---

void PrintTo(const PluginResource& plugin, std::ostream* os) { *os << plugin.name; }

class VersionFixedPartTest : public testing::TestWithParam<PluginResource> {
 protected:
  void SetUp() override {
    // Made here because the file is known only from the parameter. A fatal failure in SetUp skips
    // the test body, so the tests can query m_block without checking it again.
    m_block = std::make_unique<VersionBlock>(GetParam().file);
    ASSERT_TRUE(m_block->loaded())
        << GetParam().file << ": no version resource, error " << m_block->error();
  }

  std::unique_ptr<VersionBlock> m_block;
};

TEST_P(VersionFixedPartTest, DeclaresA32BitWindowsDllOfItsVersion) {
  UINT length = 0;
  // The path "\\" names the root, whose value is the fixed part. The pointer leads into m_block
  // and needs no freeing.
  auto info = static_cast<const VS_FIXEDFILEINFO*>(m_block->query(L"\\", &length));
  ASSERT_NE(info, nullptr);
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  // The signature Windows defines for VS_FIXEDFILEINFO; it shows that the bytes really are that
  // structure before its fields are compared.
  EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(VersionText(info->dwFileVersionMS, info->dwFileVersionLS), GetParam().version);
  EXPECT_EQ(VersionText(info->dwProductVersionMS, info->dwProductVersionLS), GetParam().version);
  EXPECT_EQ(info->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_P(VersionFixedPartTest, TranslatesOnlyToUsEnglishInCodePage1252) {
  // Mirrors one entry of the table: two WORDs, language first, 4 bytes in all.
  struct Translation {
    WORD language;
    WORD codePage;
  };
  UINT length = 0;
  auto table =
      static_cast<const Translation*>(m_block->query(L"\\VarFileInfo\\Translation", &length));
  ASSERT_NE(table, nullptr);
  // Equality rather than a minimum, as a second translation would make the table 8 bytes long.
  ASSERT_EQ(length, sizeof(Translation));
  EXPECT_EQ(table->language, 0x0409);
  // The same code page as in the string block's name, where 1252 is written as 04E4.
  EXPECT_EQ(table->codePage, 1252);
}

std::string PluginName(const testing::TestParamInfo<PluginResource>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Plugins, VersionFixedPartTest, testing::ValuesIn(BuiltPlugins()),
                         PluginName);

}  // namespace
