// The list in force and what it allows: the machine's over the user's, the
// lines a list may hold, and a list that allows nothing.
#include "framework/allowed_origins.h"

#include <gtest/gtest.h>

namespace {

// Stands for a list that was found and read, one string per line of it. `where` is the name the
// log gives the list when an entry is refused.
OriginListRead Read(std::vector<std::string> entries, const char* where = "the list") {
  OriginListRead list;
  list.state = OriginListRead::State::read;
  list.where = where;
  list.entries = std::move(entries);
  return list;
}

// Stands for a list that exists but could not be read. This state differs from a default
// OriginListRead, which the tests use for no list: it still puts a list in force, one that allows
// nothing.
OriginListRead Unreadable(const char* where, const char* why) {
  OriginListRead list;
  list.state = OriginListRead::State::unreadable;
  list.where = where;
  list.why = why;
  return list;
}

// What the lists allow of each URL, and what the log said.
struct Decided {
  bool inForce;
  // One answer for each URL, in the order the URLs were given.
  std::vector<bool> allowed;
  std::string log;
};

Decided Decide(const OriginListRead& machine, const OriginListRead& user,
               const std::vector<const char*>& urls) {
  ::testing::internal::CaptureStderr();
  const AllowedOrigins origins = OriginsInForce(machine, user);
  // The braces evaluate left to right and the capture ends here, so the log holds what choosing
  // the list wrote and nothing from the allows() calls below.
  Decided d{origins.inForce, {}, ::testing::internal::GetCapturedStderr()};
  for (const char* url : urls) d.allowed.push_back(origins.allows(OriginOfUrl(url)));
  return d;
}

const std::vector<const char*> kPages = {"https://app.example/", "https://other.example/",
                                         "file:///tmp/demo.html", "data:,x"};

TEST(AllowedOrigins, WithoutAListEveryPageMayAsBefore) {
  const Decided d = Decide(OriginListRead(), OriginListRead(), kPages);
  EXPECT_FALSE(d.inForce);
  EXPECT_EQ(d.allowed, std::vector<bool>(kPages.size(), true));
  EXPECT_EQ(d.log, "");
}

TEST(AllowedOrigins, TheMachinesListIsTheOnlyOneWhenItExists) {
  struct Case {
    const char* what;
    OriginListRead machine;
    OriginListRead user;
    std::vector<bool> allowed;
  };
  const Case cases[] = {
      {"user's list alone",
       OriginListRead(),
       Read({"https://app.example"}),
       {true, false, false, false}},
      {"machine's list alone", Read({"file://"}), OriginListRead(), {false, false, true, false}},
      {"machine's list over a wider user's",
       Read({"https://app.example"}),
       Read({"https://app.example", "https://other.example", "file://"}),
       {true, false, false, false}},
      {"an empty machine's list allows nothing",
       Read({}),
       Read({"https://app.example"}),
       {false, false, false, false}},
      {"an unreadable machine's list over a user's",
       Unreadable("/etc/x", "Permission denied"),
       Read({"https://app.example"}),
       {false, false, false, false}},
  };
  for (const Case& c : cases) {
    const Decided d = Decide(c.machine, c.user, kPages);
    EXPECT_TRUE(d.inForce) << c.what;
    EXPECT_EQ(d.allowed, c.allowed) << c.what;
  }
}

TEST(AllowedOrigins, IgnoresBlankLinesCommentsAndSurroundingWhiteSpace) {
  const Decided d =
      Decide(OriginListRead(),
             Read({"# the product's pages", "", "   ", "\t https://APP.example:443 \r",
                   "  # file:// stays off", "https://other.example:8443"}),
             {"https://app.example/x", "file:///x", "https://other.example:8443/",
              "https://other.example/"});
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(d.allowed, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(d.log, "");
}

TEST(AllowedOrigins, AListThatCannotBeUsedAllowsNothingAndSaysWhy) {
  struct Case {
    OriginListRead list;
    const char* log;
  };
  // One bad entry voids the whole list, even with valid origins around it. Entry numbers count
  // comment lines, hence 3 for the wildcard, and the quoted entry has lost its surrounding spaces.
  const Case cases[] = {
      {Unreadable("/home/u/.config/corvane/allowed-origins", "Permission denied"),
       "Error: Allowed origins: cannot read /home/u/.config/corvane/allowed-origins "
       "(Permission denied); no page may use the plug-in\n"},
      {Read({"https://app.example", "# fine", "https://*.example", "file://"}, "L"),
       "Error: Allowed origins: entry 3 of L, \"https://*.example\", is no origin (an origin has "
       "no wildcard); no page may use the plug-in\n"},
      {Read({"  https://app.example/  "}, "L"),
       "Error: Allowed origins: entry 1 of L, \"https://app.example/\", is no origin (an origin "
       "has no path, query or fragment); no page may use the plug-in\n"},
  };
  for (const Case& c : cases) {
    const Decided d = Decide(OriginListRead(), c.list, kPages);
    EXPECT_TRUE(d.inForce) << c.log;
    EXPECT_EQ(d.allowed, std::vector<bool>(kPages.size(), false)) << c.log;
    EXPECT_EQ(d.log, c.log);
  }
}

}  // namespace
