// Origins as browsers compare them: the list's entries, the document's
// location, and which entry a page matches.
#include "framework/origin.h"

#include <gtest/gtest.h>

namespace {

TEST(OriginEntry, ReadsWhatBrowsersCallOneOrigin) {
  struct Case {
    const char* entry;
    const char* serialized;
  };
  const Case cases[] = {
      {"https://app.example", "https://app.example"},
      {"HTTPS://App.Example", "https://app.example"},
      {"https://app.example:443", "https://app.example"},
      {"https://app.example:00443", "https://app.example"},
      {"http://app.example:80", "http://app.example"},
      {"http://app.example:443", "http://app.example:443"},
      {"https://app.example:8443", "https://app.example:8443"},
      {"https://app.example:0", "https://app.example:0"},
      {"wss://app.example:443", "wss://app.example"},
      {"ftp://files.example:21", "ftp://files.example"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"http://[FE80::1]", "http://[fe80::1]"},
      {"https://xn--bcher-kva.example", "https://xn--bcher-kva.example"},
      {"file://", "file://"},
      {"FILE://", "file://"},
  };
  for (const Case& c : cases) {
    Origin origin;
    std::string why;
    ASSERT_TRUE(ParseOriginEntry(c.entry, &origin, &why)) << c.entry << ": " << why;
    EXPECT_EQ(origin.serialized(), c.serialized) << c.entry;
  }
}

TEST(OriginEntry, RefusesWhatIsNoOriginAndSaysWhy) {
  struct Case {
    const char* entry;
    const char* why;
  };
  const Case cases[] = {
      {"app.example", "it is not of the form scheme://host[:port]"},
      {"https:app.example", "it is not of the form scheme://host[:port]"},
      {"://app.example", "it is not of the form scheme://host[:port]"},
      {"1http://app.example", "it is not of the form scheme://host[:port]"},
      {"null", "it is not of the form scheme://host[:port]"},
      {"data:text/html,x", "it is not of the form scheme://host[:port]"},
      {"https://app.example/", "an origin has no path, query or fragment"},
      {"https://app.example/page.html", "an origin has no path, query or fragment"},
      {"https://app.example?x", "an origin has no path, query or fragment"},
      {"https://app.example#x", "an origin has no path, query or fragment"},
      {"https://user@app.example", "an origin has no user name or password"},
      {"https://*.app.example", "an origin has no wildcard"},
      {"*", "it is not of the form scheme://host[:port]"},
      {"https://", "the host is missing or holds a character that no host name has"},
      {"https://:443", "the host is missing or holds a character that no host name has"},
      {"https://app example", "the host is missing or holds a character that no host name has"},
      {"https://bücher.example", "the host is missing or holds a character that no host name has"},
      {"http://[::1", "the host is missing or holds a character that no host name has"},
      {"https://app.example:", "the port is no number from 0 to 65535"},
      {"https://app.example:65536", "the port is no number from 0 to 65535"},
      {"https://app.example:-1", "the port is no number from 0 to 65535"},
      {"https://app.example:44x", "the port is no number from 0 to 65535"},
      {"file:///", "local pages are named by file:// alone"},
      {"file://server", "local pages are named by file:// alone"},
      {"chrome-extension://abc",
       "the scheme chrome-extension has no origins that a page can be "
       "loaded under"},
      {"about://blank", "the scheme about has no origins that a page can be loaded under"},
  };
  for (const Case& c : cases) {
    Origin origin;
    std::string why;
    EXPECT_FALSE(ParseOriginEntry(c.entry, &origin, &why)) << c.entry;
    EXPECT_EQ(why, c.why) << c.entry;
  }
}

TEST(DocumentUrl, HasTheOriginOfItsSchemeHostAndPort) {
  struct Case {
    const char* url;
    const char* origin;
  };
  const Case cases[] = {
      {"https://app.example/", "https://app.example"},
      {"https://app.example", "https://app.example"},
      {"https://APP.example:443/a/b?c=d#e", "https://app.example"},
      {"https://user:pass@app.example:8443/x", "https://app.example:8443"},
      {"https://evil.example@app.example/", "https://app.example"},
      {"https://app.example.evil.example/", "https://app.example.evil.example"},
      {"https://app.example:443@evil.example/", "https://evil.example"},
      {"http://app.example:80/", "http://app.example"},
      {"http://[::1]:8080/x", "http://[::1]:8080"},
      {"file:///home/user/demo.html", "file://"},
      {"file:///C:/Users/demo.html", "file://"},
      {"file://server/share/demo.html", "file://"},
      {"blob:https://app.example/5d1f-4c2e", "https://app.example"},
      {"blob:blob:https://app.example/x", "null"},
      {"blob:null/5d1f", "null"},
      {"data:text/html,<object>", "null"},
      {"about:blank", "null"},
      {"about:srcdoc", "null"},
      {"javascript:alert(1)", "null"},
      {"chrome-extension://abc/page.html", "null"},
      {"https:app.example", "null"},
      {"https://", "null"},
      {"https://app.example:99999/", "null"},
      {"", "null"},
      {"null", "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OriginOfUrl(c.url).serialized(), c.origin) << c.url;
  }
}

TEST(SameOrigin, ComparesAsBrowsersDo) {
  struct Case {
    const char* entry;
    const char* url;
    bool same;
  };
  const Case cases[] = {
      {"https://app.example", "https://app.example/index.html", true},
      {"https://app.example:443", "https://app.example/", true},
      {"https://app.example", "https://app.example:443/", true},
      {"https://APP.EXAMPLE", "https://app.example/", true},
      {"https://app.example", "http://app.example/", false},
      {"https://app.example", "https://app.example:8443/", false},
      {"https://app.example:8443", "https://app.example:8443/", true},
      {"https://app.example", "https://www.app.example/", false},
      {"https://app.example", "https://app.example.evil.example/", false},
      {"https://app.example", "https://app.example./", false},
      {"https://app.example", "blob:https://app.example/id", true},
      {"https://app.example", "about:blank", false},
      {"http://app.example", "ws://app.example/", false},
      {"file://", "file:///tmp/demo.html", true},
      {"file://", "https://file/", false},
  };
  for (const Case& c : cases) {
    Origin entry;
    std::string why;
    ASSERT_TRUE(ParseOriginEntry(c.entry, &entry, &why)) << c.entry;
    EXPECT_EQ(SameOrigin(entry, OriginOfUrl(c.url)), c.same) << c.entry << " and " << c.url;
  }
  const Origin opaque = OriginOfUrl("data:,x");
  EXPECT_FALSE(SameOrigin(opaque, opaque)) << "an opaque origin is not even its own";
}

}  // namespace
