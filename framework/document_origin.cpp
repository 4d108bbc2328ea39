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
bool LocationOf(NPP npp, NPObject* window, std::string* href) {
  Held location;
  return ObjectProperty(npp, window, "location", &location) &&
         StringProperty(npp, location.object, "href", href);
}

bool IsAboutUrl(const std::string& url) {
  static const char kAbout[] = "about:";
  if (url.size() < sizeof kAbout - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kAbout; ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kAbout[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Origin> DocumentOrigin(NPP npp) {
  Origin origin;
  if (BrowserAnswer(npp, &origin)) return origin;
  Held window;
  if (RequestWindowObject(npp, &window.object) != NPERR_NO_ERROR || window.object == nullptr) {
    return std::nullopt;
  }
  std::string href;
  if (!LocationOf(npp, window.object, &href)) return std::nullopt;
  if (!IsAboutUrl(href)) return OriginOfUrl(href);
  // window.top, too, cannot be redefined; window.parent can.
  Held top;
  if (!ObjectProperty(npp, window.object, "top", &top) || !LocationOf(npp, top.object, &href) ||
      IsAboutUrl(href)) {
    return std::nullopt;
  }
  return OriginOfUrl(href);
}
