// How every script class maps the browser's identifiers to its members: a
// static table of names, each with the handler that carries it, and the
// identifiers fetched for those names in table order, once for the process:
// the browser keeps an identifier as long as the process lives, and a class
// whose objects come by the thousand (a listing's nodes) would otherwise ask
// for every name again with each. The browser's identifier is compared by
// value and picks the handler by its index, so a new method or property is one
// more table line. A class has one table of each kind (methods, properties).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "framework/npn.h"
#include "framework/script_values.h"
#include "npapi/npapi.h"

template <typename Owner, typename... Params>
struct ScriptMember {
  using Target = Owner;
  const char* name;
  // Null keeps the name's place and identifier for a member not offered yet:
  // the class answers it as it answers any name it does not know.
  bool (Owner::*handler)(Params...);
};

// A method takes the script arguments, their count and the result.
template <typename Owner>
using ScriptMethod = ScriptMember<Owner, const NPVariant*, uint32_t, NPVariant*>;
// A property getter fills the result.
template <typename Owner>
using ScriptProperty = ScriptMember<Owner, NPVariant*>;

template <typename Member, size_t N>
class MemberTable {
 public:
  using Target = typename Member::Target;

  // Objects are made on the browser's thread alone. A name the browser gave no
  // identifier for is asked again when the next object is made.
  explicit MemberTable(const Member (&members)[N]) : m_members(members) {
    for (size_t i = 0; i < N; ++i) {
      if (s_ids[i] == nullptr) s_ids[i] = NPN_GetStringIdentifier(members[i].name);
    }
  }

  // The index of the offered member that the identifier names, or N.
  size_t find(NPIdentifier name) const {
    for (size_t i = 0; i < N; ++i) {
      if (s_ids[i] == name && m_members[i].handler != nullptr) return i;
    }
    return N;
  }

  bool offers(NPIdentifier name) const { return find(name) < N; }

  // Invoke's rule: a name that is not offered answers false, without an
  // exception.
  bool invoke(Target& target, NPIdentifier name, const NPVariant* args, uint32_t argCount,
              NPVariant* result) const {
    const size_t i = find(name);
    return i < N && (target.*m_members[i].handler)(args, argCount, result);
  }

  // GetProperty's rule: a name that is not offered reads as void.
  bool read(Target& target, NPIdentifier name, NPVariant* result) const {
    const size_t i = find(name);
    if (i == N) {
      SetVoidResult(result);
      return true;
    }
    return (target.*m_members[i].handler)(result);
  }

 private:
  const Member (&m_members)[N];
  static inline NPIdentifier s_ids[N] = {};
};
