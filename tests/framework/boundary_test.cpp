// The class records' callbacks are where the browser's C code meets the
// plug-in's C++: whatever a script object throws ends there as a log record
// and a failed answer, and a constructor that throws gives the browser no
// object instead of an exception.
#include <new>
#include <stdexcept>
#include <string>

#include "framework/guard.h"
#include "framework/properties.h"
#include "framework/scriptable_object.h"
#include "testhost/script.h"
#include "tests/framework/framework_fixture.h"

using testhost::Host;
using testhost::Value;
using testsupport::ScopedEnv;

namespace {

// The record of a std::bad_alloc, in the runtime's own words.
const std::string kBadAllocRecord =
    std::string("Error: Exception caught [") + std::bad_alloc().what() + "]\n";

// Each kind needs its own handling at the boundary: a standard exception, the framework's
// PropertyReadError, and an int, which no handler for std::exception can match.
enum class Throw { nothing, badAlloc, propertyRead, notAnException };

// Every Thrower slot reads this on each call, so a test sets it just before the call under test
// and puts it back to nothing straight after. Left set, it would make the next harmless call throw
// as well.
Throw gThrow = Throw::nothing;

void ThrowAsAsked() {
  switch (gThrow) {
    case Throw::nothing:
      return;
    case Throw::badAlloc:
      throw std::bad_alloc();
    case Throw::propertyRead:
      throw PropertyReadError("Could not get properity exists");
    case Throw::notAnException:
      throw 42;
  }
}

// Every slot throws what the test asks for, or answers true.
class Thrower : public ScriptablePluginObjectBase {
 public:
  explicit Thrower(NPP npp) : ScriptablePluginObjectBase(npp) {}
  // There is no answer to turn false here, so a caught exception shows only in the log.
  void Invalidate() override { ThrowAsAsked(); }
  bool HasMethod(NPIdentifier) override { return Answer(); }
  bool Invoke(NPIdentifier, const NPVariant*, uint32_t, NPVariant*) override { return Answer(); }
  bool InvokeDefault(const NPVariant*, uint32_t, NPVariant*) override { return Answer(); }
  bool HasProperty(NPIdentifier) override { return Answer(); }
  bool GetProperty(NPIdentifier, NPVariant*) override { return Answer(); }
  bool SetProperty(NPIdentifier, const NPVariant*) override { return Answer(); }
  bool RemoveProperty(NPIdentifier) override { return Answer(); }
  bool Enumerate(NPIdentifier**, uint32_t*) override { return Answer(); }
  bool Construct(const NPVariant*, uint32_t, NPVariant*) override { return Answer(); }

 private:
  // Returns true or does not return at all. A false seen by the caller therefore comes from the
  // code that caught the exception, not from this class.
  static bool Answer() {
    ThrowAsAsked();
    return true;
  }
};

// Its constructor throws what the test asks for.
class FailingConstructor : public ScriptablePluginObjectBase {
 public:
  // The base part is complete when this throws, so unwinding destroys the base and frees the
  // memory from new; the class's own destructor does not run.
  explicit FailingConstructor(NPP npp) : ScriptablePluginObjectBase(npp) { ThrowAsAsked(); }
};

NPObject* AllocateThrower(NPP npp, NPClass*) { return AllocateScriptObject<Thrower>(npp); }
NPObject* AllocateFailing(NPP npp, NPClass*) {
  return AllocateScriptObject<FailingConstructor>(npp);
}
// Both records have static storage because an object made by NPN_CreateObject keeps a pointer to
// its class, which must stay valid as long as the object does.
NPClass gThrowerClass = ScriptablePluginObjectBase::ClassRecord(AllocateThrower);
NPClass gFailingClass = ScriptablePluginObjectBase::ClassRecord(AllocateFailing);

class Boundary : public FrameworkTest {
 protected:
  // An ASSERT can leave a test with gThrow still set. The reset comes before the base's teardown,
  // so that teardown and the next test start with nothing to throw.
  void TearDown() override {
    gThrow = Throw::nothing;
    FrameworkTest::TearDown();
  }
  ScopedEnv logOff{"CORVANE_LOG", nullptr};
};

// Brings the slots' different results down to one bool, so that a single loop can check them all.
// The lambdas capture nothing, which lets them convert to plain function pointers.
struct Slot {
  const char* name;
  bool (*call)(const Value& object);
};

// Invalidate, which has no answer, and enumerate are not in this table; they have a test of their
// own.
const Slot kSlots[] = {
    {"hasMethod", [](const Value& o) { return testhost::HasMethod(o, "m"); }},
    {"invoke", [](const Value& o) { return testhost::Invoke(o, "m").ok; }},
    {"invokeDefault", [](const Value& o) { return testhost::InvokeDefault(o).ok; }},
    {"hasProperty", [](const Value& o) { return testhost::HasProperty(o, "p"); }},
    {"getProperty", [](const Value& o) { return testhost::GetRaw(o, "p").ok; }},
    {"setProperty", [](const Value& o) { return testhost::Set(o, "p", Value(1)); }},
    {"removeProperty", [](const Value& o) { return testhost::Remove(o, "p"); }},
    {"construct", [](const Value& o) { return testhost::Construct(o).ok; }},
};

TEST_F(Boundary, EverySlotAnswersFalseAndLogsWhatItCaught) {
  struct Case {
    Throw thrown;
    std::string record;
  };
  const Case cases[] = {
      {Throw::badAlloc, kBadAllocRecord},
      {Throw::notAnException, "Error: Unknown exception caught\n"},
      // A failed read that no guard caught keeps the guard's record.
      {Throw::propertyRead, "Error: Exception caught [Could not get properity exists]\n"},
  };
  // NPN_CreateObject returns a reference that the caller owns. The Value takes that one over, so
  // the test makes no release call itself.
  const Value object = Value::TakeReference(NPN_CreateObject(npp(), &gThrowerClass));
  ASSERT_TRUE(object.isObject());
  for (const Slot& slot : kSlots) {
    // The control: with nothing to throw the slot answers true, so the false answers below can
    // only be due to the exception.
    EXPECT_TRUE(slot.call(object)) << slot.name;
    for (const Case& c : cases) {
      gThrow = c.thrown;
      bool answer = true;
      const Captured log = Capture([&] { answer = slot.call(object); });
      // Reset before the checks, because the next slot begins with its control call.
      gThrow = Throw::nothing;
      EXPECT_FALSE(answer) << slot.name;
      EXPECT_EQ(log.err, c.record) << slot.name;
      EXPECT_EQ(log.out, "") << slot.name;
    }
  }
  // The failures reach the page as a false answer only; no script exception may be raised beside
  // it.
  EXPECT_TRUE(Host::get().takeExceptions().empty());
}

TEST_F(Boundary, EnumerateAndInvalidateCatchToo) {
  const Value object = Value::TakeReference(NPN_CreateObject(npp(), &gThrowerClass));
  gThrow = Throw::badAlloc;
  const Captured log = Capture([&] {
    EXPECT_FALSE(testhost::Enumerate(object));
    // Called straight through the class record, since the catch under test sits in the function
    // stored there.
    object.asObject()->_class->invalidate(object.asObject());
  });
  // One record from each of the two calls. If either stopped logging, a single record would remain
  // and the comparison would fail.
  EXPECT_EQ(log.err, kBadAllocRecord + kBadAllocRecord);
}

TEST_F(Boundary, AThrowingConstructorGivesTheBrowserNoObject) {
  struct Case {
    Throw thrown;
    std::string record;
  };
  const Case cases[] = {
      {Throw::badAlloc, kBadAllocRecord},
      {Throw::propertyRead, "Error: Exception caught [Could not get properity exists]\n"},
      {Throw::notAnException, "Error: Unknown exception caught\n"},
  };
  for (const Case& c : cases) {
    gThrow = c.thrown;
    // Starts as a non-null dummy, never dereferenced, so that the null checked below must have
    // come from the call.
    NPObject* made = reinterpret_cast<NPObject*>(1);
    const Captured log = Capture([&] { made = NPN_CreateObject(npp(), &gFailingClass); });
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(log.err, c.record);
  }
  gThrow = Throw::nothing;
  // The same class record now yields an object, which shows that the nulls above came from the
  // throwing constructor and not from a record that can never work.
  NPObject* made = NPN_CreateObject(npp(), &gFailingClass);
  ASSERT_NE(made, nullptr);
  // The raw pointer holds the creation reference and no Value owns it, so it is released by hand.
  NPN_ReleaseObject(made);
}

// An operation's guard and the browser's boundary are two places the same
// exception can stop; the log must not tell them apart.
TEST_F(Boundary, TheGuardAndTheBoundaryRecordAnExceptionAlike) {
  const Value object = Value::TakeReference(NPN_CreateObject(npp(), &gThrowerClass));
  ASSERT_TRUE(object.isObject());
  for (const Throw thrown : {Throw::badAlloc, Throw::propertyRead, Throw::notAnException}) {
    gThrow = thrown;
    bool guarded = true;
    const Captured atGuard = Capture([&] {
      // The lambda's return is not reached for these three kinds, so false has to be the guard's
      // own answer for a caught exception.
      guarded = GuardedCall([] {
        ThrowAsAsked();
        return true;
      });
    });
    const Captured atBoundary = Capture([&] { testhost::HasMethod(object, "m"); });
    gThrow = Throw::nothing;
    EXPECT_FALSE(guarded);
    // Without this check, two paths that both logged nothing would count as alike.
    EXPECT_NE(atGuard.err, "");
    EXPECT_EQ(atGuard.err, atBoundary.err);
  }
  EXPECT_TRUE(Host::get().takeExceptions().empty());
}

}  // namespace
