#include "framework/document_origin.h"

#include <cctype>
#include <string>

#include "framework/npn.h"
#include "framework/script_values.h"
#include "framework/window.h"

namespace {

// A reference the caller got from the browser, returned on leaving.
struct Held {
  NPObject* object = nullptr;
  ~Held() {
    if (object != nullptr) NPN_ReleaseObject(object);
  }
};

bool BrowserAnswer(NPP npp, Origin* origin) {
  char* text = nullptr;
  if (NPN_GetValue(npp, NPNVdocumentOrigin, &text) != NPERR_NO_ERROR || text == nullptr) {
    return false;
  }
  const std::string answer(text);
  NPN_MemFree(text);
  *origin = OriginOfUrl(answer);
  return true;
}

bool ObjectProperty(NPP npp, NPObject* object, const char* name, Held* held) {
  NPVariant value;
  value.type = NPVariantType_Void;
  if (!NPN_GetProperty(npp, object, NPN_GetStringIdentifier(name), &value)) return false;
  if (IsObject(value)) {
    held->object = value.value.objectValue;  // the read's reference
    return true;
  }
  NPN_ReleaseVariantValue(&value);
  return false;
}

bool StringProperty(NPP npp, NPObject* object, const char* name, std::string* text) {
  NPVariant value;
  value.type = NPVariantType_Void;
  if (!NPN_GetProperty(npp, object, NPN_GetStringIdentifier(name), &value)) return false;
  const bool isString = IsString(value);
  if (isString) *text = StringValue(value);
  NPN_ReleaseVariantValue(&value);
  return isString;
}

// window.location.href; a cross-origin window answers no text.
bool LocationOf(NPP npp, NPObject* window, Held* location, std::string* href) {
  return ObjectProperty(npp, window, "location", location) &&
         StringProperty(npp, location->object, "href", href);
}

bool IsAboutUrl(const std::string& url) {
  static const char kAbout[] = "about:";
  if (url.size() < sizeof kAbout - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kAbout; ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kAbout[i]) return false;
  }
  return true;
}

// The origin of a document at about:blank or about:srcdoc. The browser lets
// it read the top window's location only when both are of one origin, but
// that check honours document.domain; so the parent's own origin, from
// location.ancestorOrigins, must be the top window's too. window.top and
// location.ancestorOrigins cannot be redefined either; window.parent can.
std::optional<Origin> InheritedOrigin(NPP npp, NPObject* window, NPObject* location) {
  Held top, topLocation, ancestors;
  std::string topHref, parent;
  if (!ObjectProperty(npp, window, "top", &top) ||
      !LocationOf(npp, top.object, &topLocation, &topHref) || IsAboutUrl(topHref) ||
      !ObjectProperty(npp, location, "ancestorOrigins", &ancestors) ||
      !StringProperty(npp, ancestors.object, "0", &parent)) {
    return std::nullopt;
  }
  const Origin origin = OriginOfUrl(topHref);
  if (!SameOrigin(OriginOfUrl(parent), origin)) return std::nullopt;
  return origin;
}

}  // namespace

std::optional<Origin> DocumentOrigin(NPP npp) {
  Origin origin;
  if (BrowserAnswer(npp, &origin)) return origin;
  Held window;
  if (RequestWindowObject(npp, &window.object) != NPERR_NO_ERROR || window.object == nullptr) {
    return std::nullopt;
  }
  Held location;
  std::string href;
  if (!LocationOf(npp, window.object, &location, &href)) return std::nullopt;
  if (!IsAboutUrl(href)) return OriginOfUrl(href);
  return InheritedOrigin(npp, window.object, location.object);
}
