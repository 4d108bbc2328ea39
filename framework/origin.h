// Web origins as browsers compare them: a scheme, a host and a port, the
// scheme and the host without regard to case and the scheme's default port
// the same as none. Local pages share the one origin "file://". Every other
// document (data:, about:, a sandboxed frame, a scheme without hosts) has an
// opaque origin, which equals nothing, not even itself.
#pragma once

#include <string>

struct Origin {
  bool opaque = true;
  std::string scheme;  // lower case
  std::string host;    // lower case; empty for file
  int port = -1;       // -1: the scheme's default

  // "scheme://host[:port]" with the default port left out, "file://", or "null".
  std::string serialized() const;
};

bool SameOrigin(const Origin& a, const Origin& b);

// A line of an allowed-origins list: "scheme://host[:port]" or "file://",
// nothing before or after it. False, with the reason, for anything else.
bool ParseOriginEntry(const std::string& text, Origin* origin, std::string* why);

// The origin of a document at `url`, as the browser reports its location
// (a blob: URL has the origin of the URL inside it). Anything that cannot be
// read as a URL with a host has an opaque origin.
Origin OriginOfUrl(const std::string& url);
