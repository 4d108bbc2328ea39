// The library entry points, driven as a browser's loader drives them.
#include <gtest/gtest.h>

#include <cstring>

#include "testhost/host.h"
#include "testhost/instance.h"
#include "testhost/plugin_library.h"

using testhost::Host;
using testhost::Instance;
using testhost::PluginLibrary;

namespace {

// Table sizes are counted in pointers. The two 16-bit fields at the head take one pointer's room
// with their padding, so slot n, counted from 0, starts at P + n * P.
constexpr size_t P = sizeof(void*);

// The library member is constructed before SetUp runs, so SetUp can only check that loading
// worked. It hands over no browser table; a test that needs one calls initialize itself.
struct EntryPoints : ::testing::Test {
  void SetUp() override {
    Host::get().reset();
    ASSERT_TRUE(library.loaded()) << testhost::PluginUnderTest();
  }
  PluginLibrary library{testhost::PluginUnderTest()};
};

// Changes only the two header fields. The function pointers past the stated size stay valid, so a
// plug-in that reads too far reaches the recording host and is noticed there, instead of crashing.
NPNetscapeFuncs TableWithVersion(uint16_t version, uint16_t size) {
  NPNetscapeFuncs t = Host::get().table();
  t.version = version;
  t.size = size;
  return t;
}

// A table slot is a bare C function pointer with no room for state, so the spy counts in a global,
// which a test must zero before use.
int gSpyCalls = 0;
NPError SpySetValue(NPP, NPPVariable, void*) {
  ++gSpyCalls;
  return NPERR_NO_ERROR;
}

}  // namespace

// The build decides the signature. With NP_GetEntryPoints the plug-in's table travels separately
// and NP_Initialize takes the browser's table alone; otherwise it takes both.
TEST_F(EntryPoints, NullBrowserTableIsAnInvalidFunctionTable) {
#if defined(CORVANE_ENTRY_GETENTRYPOINTS)
  auto init = reinterpret_cast<NP_InitializeFunc>(library.symbol("NP_Initialize"));
  EXPECT_EQ(init(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
#else
  auto init = reinterpret_cast<NP_InitializeFunc>(library.symbol("NP_Initialize"));
  NPPluginFuncs funcs{};
  // The plug-in table is in order, so the null browser table is the only reason left for a
  // refusal.
  funcs.size = sizeof funcs;
  EXPECT_EQ(init(nullptr, &funcs), NPERR_INVALID_FUNCTABLE_ERROR);
#endif
}

// Any 0.x browser is accepted whatever its size; major 1 is refused and its
// table is not taken: the handlers keep calling the table from before.
TEST_F(EntryPoints, MajorVersionDecidesAndARefusedTableIsNotCopied) {
  // The high byte is the major version and the low byte the minor: 0x00FF is 0.255 and still
  // accepted, while 0x0100 below is 1.0.
  const NPNetscapeFuncs cases[] = {TableWithVersion(0x0000, sizeof(NPNetscapeFuncs)),
                                   TableWithVersion(0x00FF, sizeof(NPNetscapeFuncs)),
                                   TableWithVersion(27, 200)};
  for (const NPNetscapeFuncs& t : cases) {
    EXPECT_EQ(library.initialize(&t), NPERR_NO_ERROR) << "version " << t.version;
  }
  // The loop ended on the 200-byte table, so the full one is put back as the table that must
  // survive the refusal.
  ASSERT_EQ(library.initialize(), NPERR_NO_ERROR);

  NPNetscapeFuncs refused = TableWithVersion(0x0100, sizeof(NPNetscapeFuncs));
  // The only function that differs from the table in force; whichever one gets called tells which
  // table the plug-in holds.
  refused.setvalue = SpySetValue;
  EXPECT_EQ(library.initialize(&refused), NPERR_INCOMPATIBLE_VERSION_ERROR);

  gSpyCalls = 0;
  Host::get().setValueCalls.clear();
  {
    Instance instance(library, testhost::MimeTypeUnderTest());
    ASSERT_EQ(instance.newError(), NPERR_NO_ERROR);
  }
  EXPECT_EQ(gSpyCalls, 0);
  // Needed beside the spy count: zero spy calls would also be seen if the new instance had made no
  // setvalue call at all.
  EXPECT_FALSE(Host::get().setValueCalls.empty());
}

// A browser table that ends early: the plug-in must not read past it, and
// must fail softly instead of calling through what it did not get.
TEST_F(EntryPoints, ShortBrowserTableIsReadOnlyWithinItsSize) {
  // Nine pointers are the header and eight slots, which leaves out the memory functions, setvalue
  // and createobject.
  NPNetscapeFuncs shortTable =
      TableWithVersion(27, static_cast<uint16_t>(P * 9));  // ends before memalloc
  ASSERT_EQ(library.initialize(&shortTable), NPERR_NO_ERROR);
  Host::get().setValueCalls.clear();
  Instance instance(library, testhost::MimeTypeUnderTest());
  EXPECT_EQ(instance.newError(), NPERR_NO_ERROR);
  EXPECT_TRUE(Host::get().setValueCalls.empty());  // setvalue lies beyond the table
  // Starts non-null, so the null below proves that getvalue wrote its answer although it had no
  // object to give.
  NPObject* object = reinterpret_cast<NPObject*>(1);
  EXPECT_EQ(library.funcs().getvalue(instance.npp(), NPPVpluginScriptableNPObject, &object),
            NPERR_NO_ERROR);
  EXPECT_EQ(object, nullptr);  // no createobject slot: no root object
  // Ended explicitly while the short table is still in force, so that destroy is tried under it
  // too.
  EXPECT_EQ(instance.destroy(), NPERR_NO_ERROR);
  ASSERT_EQ(library.initialize(), NPERR_NO_ERROR);
}

#if defined(CORVANE_ENTRY_GETENTRYPOINTS)

TEST_F(EntryPoints, GetEntryPointsChecksTheTableSize) {
  auto entry = reinterpret_cast<NP_GetEntryPointsFunc>(library.symbol("NP_GetEntryPoints"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);

  NPPluginFuncs small, untouched;
  std::memset(&small, 0xAB, sizeof small);
  // One byte too few for the fourteenth slot, setvalue, which ends at 15 * P: with 8-byte
  // pointers, 119 where 120 are needed.
  small.size = static_cast<uint16_t>(15 * P - 1);
  // The copy is taken after the size is set, so the comparison covers the whole struct and any
  // byte written into the 0xAB pattern shows.
  untouched = small;
  EXPECT_EQ(entry(&small), NPERR_INVALID_FUNCTABLE_ERROR);
  EXPECT_EQ(std::memcmp(&small, &untouched, sizeof small), 0) << "a refused table was written";

  // The smallest size accepted and the full struct; the size field must come back as the browser
  // set it.
  for (uint16_t size : {static_cast<uint16_t>(15 * P), static_cast<uint16_t>(sizeof small)}) {
    NPPluginFuncs funcs;
    std::memset(&funcs, 0, sizeof funcs);
    funcs.size = size;
    EXPECT_EQ(entry(&funcs), NPERR_NO_ERROR);
    EXPECT_EQ(funcs.size, size);
    EXPECT_EQ(funcs.version, 23);
    EXPECT_NE(funcs.event, nullptr);
    EXPECT_NE(funcs.setvalue, nullptr);
    EXPECT_EQ(funcs.javaClass, nullptr);
  }
}

#else

TEST_F(EntryPoints, LinuxInitializeFillsThePluginTable) {
  auto init = reinterpret_cast<NP_InitializeFunc>(library.symbol("NP_Initialize"));
  NPNetscapeFuncs browser = Host::get().table();
  NPPluginFuncs funcs;
  std::memset(&funcs, 0, sizeof funcs);
  funcs.size = sizeof funcs;
  // A made-up address that is never called. It tells a slot left alone from one overwritten with
  // null or with a handler.
  void* const sentinel = reinterpret_cast<void*>(0x5A5A);
  funcs.setvalue = reinterpret_cast<NPP_SetValueProcPtr>(sentinel);
  ASSERT_EQ(init(&browser, &funcs), NPERR_NO_ERROR);
  // Fifteen words of 8 bytes, the header and fourteen slots, so the table ends with setvalue.
  EXPECT_EQ(funcs.size, 120);
  EXPECT_EQ(funcs.version, 23);
  // Null here, whereas NP_GetEntryPoints has to fill this slot.
  EXPECT_EQ(funcs.event, nullptr);
  EXPECT_EQ(funcs.javaClass, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(funcs.setvalue), sentinel) << "setvalue is not the plug-in's";
  for (void* slot :
       {reinterpret_cast<void*>(funcs.newp), reinterpret_cast<void*>(funcs.destroy),
        reinterpret_cast<void*>(funcs.setwindow), reinterpret_cast<void*>(funcs.newstream),
        reinterpret_cast<void*>(funcs.destroystream), reinterpret_cast<void*>(funcs.asfile),
        reinterpret_cast<void*>(funcs.writeready), reinterpret_cast<void*>(funcs.write),
        reinterpret_cast<void*>(funcs.print), reinterpret_cast<void*>(funcs.urlnotify),
        reinterpret_cast<void*>(funcs.getvalue)}) {
    EXPECT_NE(slot, nullptr);
  }
}

#endif

#if !defined(_WIN32)

TEST_F(EntryPoints, MimeDescriptionAndTheScanTimeGetValue) {
  auto mime = reinterpret_cast<NP_GetMIMEDescriptionFunc>(library.symbol("NP_GetMIMEDescription"));
  ASSERT_NE(mime, nullptr);
  // The fields are type, file extensions and description, separated by colons; the extensions are
  // empty, hence the two colons together.
  EXPECT_STREQ(mime(), "application/x-corvane-plugin::Corvane Plugin");

  auto getValue = reinterpret_cast<NP_GetValueFunc>(library.symbol("NP_GetValue"));
  ASSERT_NE(getValue, nullptr);
  // The scan asks for the library's texts without an instance...
  const char* name = nullptr;
  ASSERT_EQ(getValue(nullptr, NPPVpluginNameString, &name), NPERR_NO_ERROR);
  EXPECT_STREQ(name, "Corvane");
  const char* description = nullptr;
  ASSERT_EQ(getValue(nullptr, NPPVpluginDescriptionString, &description), NPERR_NO_ERROR);
  EXPECT_STREQ(description, "Corvane Plugin");
  // ...while everything that needs one is refused.
  for (NPPVariable v : {NPPVpluginScriptableNPObject, NPPVpluginNeedsXEmbed, NPPVformValue}) {
    const char* untouched = "untouched";
    const char* value = untouched;
    EXPECT_EQ(getValue(nullptr, v, &value), NPERR_INVALID_INSTANCE_ERROR) << v;
    // Compares the pointers, not the texts, so it shows that a refused call left the caller's
    // variable alone.
    EXPECT_EQ(value, untouched);
  }
}

#endif

// Shutdown is called without an initialize before it in this test, so it must not depend on one.
TEST_F(EntryPoints, ShutdownAnswersNoError) {
  auto shutdown = reinterpret_cast<NP_ShutdownFunc>(library.symbol("NP_Shutdown"));
  ASSERT_NE(shutdown, nullptr);
  EXPECT_EQ(shutdown(), NPERR_NO_ERROR);
}
