// Whether the page of an instance may use the plug-in. Decided once, when
// the browser makes the instance (NPP_New), with the lists read afresh, so
// that a changed list applies to the next page; the instance keeps it.
#pragma once

#include <string>

#include "npapi/npapi.h"

struct OriginVerdict {
  bool allowed = true;
  std::string origin;  // what a refusal names: the origin, "null" or "unknown"
};

// Asks the browser for the document's origin only when a list is in force:
// an installation without one sees the plug-ins make the same calls as ever.
OriginVerdict DecideOrigin(NPP npp) noexcept;
