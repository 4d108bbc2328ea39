/*
 * Decides whether an instance's page may use the plug-in, by matching the document's origin
 * against the machine and user lists.
 */
#include "framework/origin_verdict.h"

#include "framework/allowed_origins.h"
#include "framework/document_origin.h"

namespace {

OriginVerdict Decided(NPP npp) {
  OriginVerdict verdict;
  const AllowedOrigins allowed = OriginsInForce(ReadMachineOriginList(), ReadUserOriginList());
  if (!allowed.inForce) return verdict;
  const std::optional<Origin> origin = DocumentOrigin(npp);
  // When a list is in force, a page whose origin can't be found is refused as "unknown".
  verdict.origin = origin ? origin->serialized() : "unknown";
  verdict.allowed = origin && allowed.allows(*origin);
  return verdict;
}

}  // namespace

OriginVerdict DecideOrigin(NPP npp) noexcept {
  try {
    return Decided(npp);
  } catch (...) {
    // Short of memory, the lists may not have been read: nothing is allowed.
    OriginVerdict refused;
    // Must be set: a default verdict allows the page.
    refused.allowed = false;
    refused.origin = "unknown";
    return refused;
  }
}
