/*
 * Brings list entries and document URLs into one normal form, so that SameOrigin can compare them
 * field by field. ParseOriginEntry is strict and gives a reason for each refusal; OriginOfUrl cuts
 * away user info, path, query and fragment and answers an opaque origin when it can't read the
 * URL. For schemes with a host both end in HostOrigin, which lowers the host, checks it and drops
 * a default port.
 */
#include "framework/origin.h"

#include <cctype>

namespace {

// The schemes whose URLs carry a host: only their documents have origins
// that a list can name.
struct HostScheme {
  const char* name;
  int defaultPort;
};
constexpr HostScheme kHostSchemes[] = {
    {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21},
};

// The comparison is exact, so callers pass the scheme already in lower case.
const HostScheme* FindHostScheme(const std::string& scheme) {
  for (const HostScheme& s : kHostSchemes) {
    if (scheme == s.name) return &s;
  }
  return nullptr;
}

std::string Lower(std::string text) {
  // The cast to unsigned char matters: the character functions are undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsSchemeText(const std::string& s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// What a list may name as a host: a DNS name in ASCII (international names
// in their xn-- form, as the browser reports them) or a bracketed IPv6 address.
bool IsHostText(const std::string& host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    // Three characters are the least, so "[]" is refused. Only the characters between the brackets
    // are checked, not whether they form a valid address.
    if (host.size() < 3 || host.back() != ']') return false;
    for (size_t i = 1; i + 1 < host.size(); ++i) {
      const char c = host[i];
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    return true;
  }
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') {
      return false;
    }
  }
  return true;
}

// "digits" to a port number; false for anything else or beyond 65535.
bool ParsePort(const std::string& text, int* port) {
  // At most five digits keep the value below 100000, so the sum can't overflow; 65536 to 99999 are
  // caught after the loop.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  *port = value;
  return true;
}

// Splits "host[:port]" (the host may be a bracketed IPv6 address).
void SplitHostPort(const std::string& authority, std::string* host, std::string* port,
                   bool* hasPort) {
  // A colon starts a port only after the closing bracket: "[::1]:8080" splits into "[::1]" and
  // "8080", while in "[::1]" the last colon lies inside the address and there is no port. "host:"
  // counts as having a port, an empty one, which ParsePort refuses.
  const size_t bracket = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  *hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
  *host = *hasPort ? authority.substr(0, colon) : authority;
  *port = *hasPort ? authority.substr(colon + 1) : std::string();
}

Origin FileOrigin() {
  Origin o;
  o.opaque = false;
  o.scheme = "file";
  return o;
}

// A host scheme's origin from its lower-case scheme and "host[:port]";
// `why` says what is wrong when it is none.
bool HostOrigin(const HostScheme& scheme, const std::string& authority, Origin* origin,
                std::string* why) {
  std::string host, portText;
  bool hasPort = false;
  SplitHostPort(authority, &host, &portText, &hasPort);
  host = Lower(host);
  if (!IsHostText(host)) {
    *why = "the host is missing or holds a character that no host name has";
    return false;
  }
  int port = -1;
  if (hasPort && !ParsePort(portText, &port)) {
    *why = "the port is no number from 0 to 65535";
    return false;
  }
  // The origin is written only once host and port have passed, so a refusal leaves the caller's
  // value untouched.
  origin->opaque = false;
  origin->scheme = scheme.name;
  origin->host = host;
  // With https, port 443 becomes -1 and equals an origin without a port, while 8443 stays as it
  // is.
  origin->port = port == scheme.defaultPort ? -1 : port;
  return true;
}

}  // namespace

std::string Origin::serialized() const {
  if (opaque) return "null";
  std::string text = scheme + "://" + host;
  if (port >= 0) text += ":" + std::to_string(port);
  return text;
}

bool SameOrigin(const Origin& a, const Origin& b) {
  // Opaque is tested first: two opaque origins have equal default fields and would otherwise
  // match.
  return !a.opaque && !b.opaque && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool ParseOriginEntry(const std::string& text, Origin* origin, std::string* why) {
  const size_t separator = text.find("://");
  // Without a separator substr takes the whole text; the next test then refuses it.
  const std::string scheme = Lower(text.substr(0, separator));
  if (separator == std::string::npos || !IsSchemeText(scheme)) {
    *why = "it is not of the form scheme://host[:port]";
    return false;
  }
  const std::string authority = text.substr(separator + 3);
  if (scheme == "file") {
    if (!authority.empty()) {
      *why = "local pages are named by file:// alone";
      return false;
    }
    *origin = FileOrigin();
    return true;
  }
  const HostScheme* known = FindHostScheme(scheme);
  if (known == nullptr) {
    *why = "the scheme " + scheme + " has no origins that a page can be loaded under";
    return false;
  }
  if (authority.find_first_of("/?#") != std::string::npos) {
    *why = "an origin has no path, query or fragment";
    return false;
  }
  if (authority.find('@') != std::string::npos) {
    *why = "an origin has no user name or password";
    return false;
  }
  if (authority.find('*') != std::string::npos) {
    *why = "an origin has no wildcard";
    return false;
  }
  return HostOrigin(*known, authority, origin, why);
}

Origin OriginOfUrl(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return Origin();
  const std::string scheme = Lower(url.substr(0, colon));
  if (!IsSchemeText(scheme)) return Origin();
  const std::string rest = url.substr(colon + 1);
  if (scheme == "blob") {
    // One level only: the URL inside names where the blob was made.
    return Lower(rest.substr(0, 5)) == "blob:" ? Origin() : OriginOfUrl(rest);
  }
  if (scheme == "file") return FileOrigin();
  const HostScheme* known = FindHostScheme(scheme);
  if (known == nullptr || rest.compare(0, 2, "//") != 0) return Origin();
  std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  Origin origin;
  std::string why;
  return HostOrigin(*known, authority, &origin, &why) ? origin : Origin();
}
