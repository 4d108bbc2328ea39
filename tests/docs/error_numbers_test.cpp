// The install guide's table of the error numbers that messages carry: each
// number given for this system must be the value of the error it names, as
// the system's headers define it.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#endif

#include "tests/support/test_support.h"

namespace {

#if defined(_WIN32)
// Must equal the header cell's text in the guide, without the single space on each side of it.
const char* const kColumn = "Windows";
// The test wants exactly these names in the guide's column: a new row there needs an entry here,
// and a new entry here needs a row.
const std::map<std::string, long> kValues = {
    {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND},
    {"ERROR_PATH_NOT_FOUND", ERROR_PATH_NOT_FOUND},
    {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED},
    {"ERROR_INVALID_DATA", ERROR_INVALID_DATA},
    {"ERROR_DISK_FULL", ERROR_DISK_FULL},
    {"ERROR_INVALID_NAME", ERROR_INVALID_NAME},
    {"ERROR_ALREADY_EXISTS", ERROR_ALREADY_EXISTS},
    {"ERROR_FILENAME_EXCED_RANGE", ERROR_FILENAME_EXCED_RANGE},
};
#else
const char* const kColumn = "Linux";
const std::map<std::string, long> kValues = {
    {"EPERM", EPERM},   {"ENOENT", ENOENT},
    {"EIO", EIO},       {"EACCES", EACCES},
    {"EEXIST", EEXIST}, {"ENOTDIR", ENOTDIR},
    {"EINVAL", EINVAL}, {"ENOSPC", ENOSPC},
    {"EROFS", EROFS},   {"ENAMETOOLONG", ENAMETOOLONG},
};
#endif

// Dropping the leading bar makes cell 0 the first column, and the closing bar adds no empty cell:
// "| a | b |" gives " a " and " b ", spaces kept. The row must not be empty, or substr throws.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
  return cells;
}

// Finds this system's column in the table, collects the numbers by error name, then compares them
// with the headers' values. The checks after the loop keep a missing table or column from passing
// as an empty list.
TEST(ErrorNumbers, TheInstallGuidesTableGivesEachErrorItsValue) {
  std::string path = std::string(CORVANE_DOCS_DIR) + "/install.md";
#if defined(_WIN32)
  path = testsupport::WindowsPath(path);
#endif
  std::string text;
  ASSERT_TRUE(testsupport::ReadWholeFile(path, &text)) << path;
  std::istringstream lines(text);
  int column = -1;
  std::map<std::string, long> listed;
  // Matches a whole cell of lowercase hexadecimal digits in backquotes, so the dashes under the
  // header are skipped as no number. On Linux a cell holding 1c is read in base 16 as 28, the
  // value of ENOSPC.
  const std::regex hex(R"(^ `([0-9a-f]+)` $)");
  const std::regex name(R"(\(`(\w+)`\))");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| hexadecimal |", 0) == 0) {
      const std::vector<std::string> header = Cells(line);
      for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == std::string(" ") + kColumn + " ") column = static_cast<int>(i);
      continue;
    }
    if (column < 0) continue;
    // Once the column is known, the first line that is not a table row ends the search, so later
    // tables are not read.
    if (line.empty() || line[0] != '|') break;
    const std::vector<std::string> cells = Cells(line);
    std::smatch number, error;
    if (static_cast<int>(cells.size()) <= column || !std::regex_match(cells[0], number, hex))
      continue;
    // A cell without a name in backquotes and parentheses adds nothing, which lets a row give an
    // error for the other system only.
    if (std::regex_search(cells[column], error, name))
      listed[error[1].str()] = std::stol(number[1].str(), nullptr, 16);
  }
  ASSERT_GE(column, 0) << "install.md has no table of error numbers with a " << kColumn
                       << " column";
  // Equal counts, with each listed name known below, mean that no known error is left out of the
  // guide. A name listed twice counts once, and its last row is the one compared.
  EXPECT_EQ(listed.size(), kValues.size()) << "rows of the " << kColumn << " column";
  for (const auto& [error, value] : listed) {
    const auto known = kValues.find(error);
    ASSERT_NE(known, kValues.end()) << error << " is not among the errors this test knows";
    EXPECT_EQ(value, known->second) << error;
  }
}

}  // namespace
