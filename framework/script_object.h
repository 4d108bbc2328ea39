// The base of every script class with member tables. A class names its
// members in static tables, `kMethods` and, when it has properties,
// `kProperties`, and befriends this base; the base answers the browser's
// questions from them. A class changes what differs by declaring its own:
//   MethodTarget(), PropertyTarget()  the object the handlers belong to
//                                     (the class itself unless declared)
//   MayCall()                         asked before an offered method runs
//   Guarded(call)                     what runs around a handler
#pragma once

#include <iterator>
#include <utility>

#include "framework/log.h"
#include "framework/member_table.h"
#include "framework/npn.h"
#include "framework/script_values.h"
#include "framework/scriptable_object.h"

template <typename T>
class ScriptObject : public ScriptablePluginObjectBase {
 public:
  // Each object asks for the names the browser refused an identifier so far.
  explicit ScriptObject(NPP npp) : ScriptablePluginObjectBase(npp) {
    FetchMethods();
    if constexpr (HasProperties<T>(0)) FetchProperties();
  }

  // The body of the class's allocate function.
  static NPObject* Allocate(NPP npp, NPClass*) noexcept { return AllocateScriptObject<T>(npp); }

  bool HasMethod(NPIdentifier name) override { return Methods().offers(name); }

  bool Invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount,
              NPVariant* result) override {
    if (Methods().offers(name) && !Self().MayCall()) return false;
    return Self().Guarded(
        [&] { return Methods().invoke(Self().MethodTarget(), name, args, argCount, result); });
  }

  bool HasProperty(NPIdentifier name) override {
    if constexpr (HasProperties<T>(0)) {
      return Properties().offers(name);
    } else {
      return false;
    }
  }

  // A name the class does not offer reads as void, with or without a table.
  bool GetProperty(NPIdentifier name, NPVariant* result) override {
    if constexpr (HasProperties<T>(0)) {
      return Self().Guarded(
          [&] { return Properties().read(Self().PropertyTarget(), name, result); });
    } else {
      SetVoidResult(result);
      return true;
    }
  }

 protected:
  T& MethodTarget() { return Self(); }
  T& PropertyTarget() { return Self(); }
  bool MayCall() { return true; }
  template <typename Call>
  static bool Guarded(Call&& call) {
    return call();
  }

 private:
  template <typename U>
  static constexpr auto HasProperties(int) -> decltype(std::size(U::kProperties), true) {
    return true;
  }
  template <typename U>
  static constexpr bool HasProperties(long) {
    return false;
  }

  // A table of the class, made from its static array; the array's size is
  // known only once the class is complete, so the type is named here.
  template <typename Member, size_t N>
  static MemberTable<Member, N> TableOf(const Member (&members)[N]) {
    return MemberTable<Member, N>(members);
  }

  // The tables a lookup reads, made once: the first object has fetched their
  // names already.
  static const auto& Methods() {
    static const auto table = TableOf(T::kMethods);
    return table;
  }
  template <typename U = T>
  static const auto& Properties() {
    static const auto table = TableOf(U::kProperties);
    return table;
  }
  // Making a table fetches the names still without an identifier.
  static void FetchMethods() { static_cast<void>(TableOf(T::kMethods)); }
  template <typename U = T>
  static void FetchProperties() {
    static_cast<void>(TableOf(U::kProperties));
  }

  T& Self() { return static_cast<T&>(*this); }
};

// The sequence every creator of a script object follows: a new object of the
// class `record` makes goes into `result` with the browser's one reference,
// after `prepare` readied it; when the browser gives no object,
// `noObjectMessage` is raised and the answer is false.
template <typename T, typename Prepare>
bool CreateScriptResult(NPP npp, NPClass* record, const char* noObjectMessage, NPVariant* result,
                        Prepare&& prepare) {
  NPObject* object = NPN_CreateObject(npp, record);
  if (object == nullptr) {
    __exc(npp, "%s", noObjectMessage);
    return false;
  }
  // The creation reference is ours until the result holds it.
  try {
    prepare(*static_cast<T*>(object));
  } catch (...) {
    NPN_ReleaseObject(object);
    throw;
  }
  SetObjectResult(result, object);
  return true;
}
