// The origin of the document that an instance's element is in, as the
// browser tells it.
#pragma once

#include <optional>

#include "framework/origin.h"
#include "npapi/npapi.h"

// The browser's own answer to NPNVdocumentOrigin where it gives one.
// Otherwise (QtWebKit answers an error) the location of the instance's
// window: window.location and location.href are members that page script
// cannot redefine (the engine makes them unforgeable), unlike the document's
// URL, its origin or document.domain, which live on prototypes. A document
// at about:blank or about:srcdoc has its creator's origin: it is taken from
// the top window's location, which the browser lets the document read only
// when both are of one origin, and which must be its parent's origin as
// location.ancestorOrigins tells it. None when the browser tells nothing.
std::optional<Origin> DocumentOrigin(NPP npp);
