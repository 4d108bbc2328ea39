/*
 * Turns the two lists as read into one value that answers for single origins. OriginsInForce picks
 * one list, and ParseList fills the origins that allows() compares with. A failure leaves the list
 * in force but without origins, so the loop in allows() matches nothing.
 */
#include "framework/allowed_origins.h"

#include "framework/log.h"

namespace {

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The origins of a list that was read; false (logged) at the first entry
// that is none.
bool ParseList(const OriginListRead& list, std::vector<Origin>* origins) {
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const std::string entry = Trimmed(list.entries[i]);
    if (entry.empty() || entry[0] == '#') continue;
    Origin origin;
    std::string why;
    if (!ParseOriginEntry(entry, &origin, &why)) {
      // Skipped entries count too: after a comment and a blank line, a bad third entry is reported
      // as 3.
      __logerr(
          "Allowed origins: entry %u of %s, \"%s\", is no origin (%s); no page may use "
          "the plug-in",
          static_cast<unsigned>(i + 1), list.where.c_str(), entry.c_str(), why.c_str());
      origins->clear();
      return false;
    }
    origins->push_back(origin);
  }
  return true;
}

}  // namespace

bool AllowedOrigins::allows(const Origin& origin) const {
  if (!inForce) return true;
  for (const Origin& allowed : origins) {
    if (SameOrigin(allowed, origin)) return true;
  }
  return false;
}

AllowedOrigins OriginsInForce(const OriginListRead& machine, const OriginListRead& user) {
  // Only an absent machine list gives way to the user's; an unreadable one is still chosen, and so
  // denies.
  const OriginListRead& list = machine.state != OriginListRead::State::absent ? machine : user;
  AllowedOrigins allowed;
  if (list.state == OriginListRead::State::absent) return allowed;
  allowed.inForce = true;
  if (list.state == OriginListRead::State::unreadable) {
    __logerr("Allowed origins: cannot read %s (%s); no page may use the plug-in",
             list.where.c_str(), list.why.c_str());
    return allowed;
  }
  // The result can be ignored, since a failed parse has already emptied the origins.
  ParseList(list, &allowed.origins);
  return allowed;
}
