// The installation's choice of the pages that may use the plug-ins: the
// machine's list when it has one (a user cannot widen what an administrator
// set), else the user's, else none, and then every page may as before.
#pragma once

#include <vector>

#include "framework/origin.h"
#include "platform/origin_lists.h"

struct AllowedOrigins {
  bool inForce = false;         // a list exists
  std::vector<Origin> origins;  // in force: what it allows; none when it cannot be used
  bool allows(const Origin& origin) const;
};

// Blank lines, lines that start with "#" and the white space around an entry
// are ignored. A list that cannot be read, or holds a line that is no origin,
// allows nothing; the log says why.
AllowedOrigins OriginsInForce(const OriginListRead& machine, const OriginListRead& user);
