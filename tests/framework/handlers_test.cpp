// The instance handlers and the root object's life, as a browser drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testhost/scenario.h"

using testhost::Fn;
using testhost::Host;
using testhost::Instance;
using testhost::Value;

namespace {

struct Texts {
  const char* name;
  const char* description;
};

Texts ExpectedTexts() {
  if (std::string(testhost::MimeTypeUnderTest()) == "application/x-corvane-si-plugin") {
    return {"Corvane SI", "Corvane Scripting Interface Plugin"};
  }
  return {"Corvane", "Corvane Plugin"};
}

class Handlers : public testhost::Scenario {
 protected:
  NPPluginFuncs& funcs() { return library->funcs(); }
};

}  // namespace

TEST_F(Handlers, NewDeclaresTheInstanceWindowless) {
  host().setValueCalls.clear();
  Instance second(*library, testhost::MimeTypeUnderTest());
  ASSERT_EQ(second.newError(), NPERR_NO_ERROR);
  const auto& calls = host().setValueCalls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].instance, second.npp());
  EXPECT_EQ(calls[0].variable, NPPVpluginWindowBool);
  EXPECT_EQ(calls[0].value, nullptr);  // false
#if defined(CORVANE_ENTRY_GETENTRYPOINTS) && !defined(_WIN32)
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].variable, NPPVpluginDrawingModel);
  EXPECT_EQ(reinterpret_cast<intptr_t>(calls[1].value), 1);  // Core Graphics
  EXPECT_EQ(calls[2].variable, NPPVpluginEventModel);
  EXPECT_EQ(reinterpret_cast<intptr_t>(calls[2].value), 1);  // Cocoa
#else
  EXPECT_EQ(calls.size(), 1u);
#endif
}

TEST_F(Handlers, NewSurvivesARefusedWindowlessDeclaration) {
  host().failNth(Fn::setvalue, 1);
  Instance second(*library, testhost::MimeTypeUnderTest());
  EXPECT_EQ(second.newError(), NPERR_NO_ERROR);
}

TEST_F(Handlers, NullInstanceAnswers) {
  NPWindow window{};
  NPObject* object = nullptr;
  uint16_t stype = NP_NORMAL;
  EXPECT_EQ(funcs().newp(nullptr, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr),
            NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().destroy(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().setwindow(nullptr, &window), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().getvalue(nullptr, NPPVpluginScriptableNPObject, &object),
            NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().newstream(nullptr, nullptr, nullptr, 0, &stype), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().destroystream(nullptr, nullptr, 0), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().writeready(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(funcs().write(nullptr, nullptr, 0, 10, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  funcs().asfile(nullptr, nullptr, nullptr);
  funcs().print(nullptr, nullptr);
  funcs().urlnotify(nullptr, nullptr, 0, nullptr);
#if defined(CORVANE_ENTRY_GETENTRYPOINTS)
  EXPECT_EQ(funcs().event(nullptr, nullptr), 0);
  EXPECT_EQ(funcs().setvalue(nullptr, NPNVWindowNPObject, nullptr), NPERR_INVALID_INSTANCE_ERROR);
#endif
}

TEST_F(Handlers, StreamsAreTakenAndDropped) {
  NPP npp = instance->npp();
  char data[7] = "ignore";
  uint16_t stype = NP_ASFILE;
  EXPECT_EQ(funcs().newstream(npp, nullptr, nullptr, 0, &stype), NPERR_NO_ERROR);
  EXPECT_EQ(stype, NP_ASFILE);  // left as the browser set it
  EXPECT_EQ(funcs().writeready(npp, nullptr), 0x0FFFFFFF);
  EXPECT_EQ(funcs().write(npp, nullptr, 0, 6, data), 6);
  EXPECT_EQ(funcs().destroystream(npp, nullptr, 0), NPERR_NO_ERROR);
#if defined(CORVANE_ENTRY_GETENTRYPOINTS)
  EXPECT_EQ(funcs().event(npp, nullptr), 0);
  EXPECT_EQ(funcs().setvalue(npp, NPNVWindowNPObject, nullptr), NPERR_NO_ERROR);
#endif
}

TEST_F(Handlers, GetValueAnswersNameDescriptionAndTheRootObjectOnly) {
  NPP npp = instance->npp();
  const char* text = nullptr;
  ASSERT_EQ(funcs().getvalue(npp, NPPVpluginNameString, &text), NPERR_NO_ERROR);
  EXPECT_STREQ(text, ExpectedTexts().name);
  ASSERT_EQ(funcs().getvalue(npp, NPPVpluginDescriptionString, &text), NPERR_NO_ERROR);
  EXPECT_STREQ(text, ExpectedTexts().description);

  for (NPPVariable v : {NPPVpluginNeedsXEmbed, NPPVpluginWindowBool, NPPVformValue,
                        NPPVpluginDrawingModel, static_cast<NPPVariable>(9999)}) {
    void* untouched = reinterpret_cast<void*>(0x1234);
    void* value = untouched;
    EXPECT_EQ(funcs().getvalue(npp, v, &value), NPERR_GENERIC_ERROR) << v;
    EXPECT_EQ(value, untouched);
  }
}

TEST_F(Handlers, AnInstanceWithoutPluginDataIsRefusedGently) {
  NPP_t bare{};
  NPObject* object = nullptr;
  NPWindow window{};
  EXPECT_EQ(funcs().getvalue(&bare, NPPVpluginScriptableNPObject, &object), NPERR_GENERIC_ERROR);
  EXPECT_EQ(funcs().setwindow(&bare, &window), NPERR_GENERIC_ERROR);
  EXPECT_EQ(funcs().destroy(&bare, nullptr), NPERR_NO_ERROR);
#if defined(CORVANE_ENTRY_GETENTRYPOINTS)
  EXPECT_EQ(funcs().event(&bare, nullptr), 0);
#endif
}

TEST_F(Handlers, SetWindowWaitsForARealWindow) {
  NPP npp = instance->npp();
  EXPECT_EQ(funcs().setwindow(npp, nullptr), NPERR_GENERIC_ERROR);
  NPWindow window{};
  EXPECT_EQ(funcs().setwindow(npp, &window), NPERR_NO_ERROR);  // null window field, as QtWebKit
  int handle = 0;
  window.window = &handle;
  EXPECT_EQ(funcs().setwindow(npp, &window), NPERR_NO_ERROR);
  EXPECT_EQ(funcs().setwindow(npp, &window), NPERR_NO_ERROR);
}

// One root object per instance: each request adds one reference for the
// requester, and the instance gives back exactly its own when destroyed.
TEST_F(Handlers, RootObjectIsSharedAndCountedAcrossRequests) {
  NPObject* first = root.asObject();
  const uint32_t held = first->referenceCount;  // the instance's and ours
  EXPECT_EQ(held, 2u);
  Value again = instance->scriptable();
  EXPECT_EQ(again.asObject(), first);
  EXPECT_EQ(first->referenceCount, 3u);
  again = Value();
  EXPECT_EQ(first->referenceCount, 2u);

  ASSERT_EQ(instance->destroy(), NPERR_NO_ERROR);
  ASSERT_TRUE(host().isLive(first)) << "script still holds the root object";
  EXPECT_EQ(first->referenceCount, 1u);
  const size_t before = host().liveObjects();
  root = Value();
  EXPECT_EQ(host().liveObjects(), before - 1);
}

TEST_F(Handlers, FailedRootCreationIsRetriedOnTheNextRequest) {
  Instance fresh(*library, testhost::MimeTypeUnderTest());
  host().failNth(Fn::createobject, 1);
  NPObject* object = reinterpret_cast<NPObject*>(0x1);
  EXPECT_EQ(library->funcs().getvalue(fresh.npp(), NPPVpluginScriptableNPObject, &object),
            NPERR_NO_ERROR);
  EXPECT_EQ(object, nullptr);
  Value second = fresh.scriptable();
  EXPECT_TRUE(second.isObject());
}

// The class record refuses everything script could do beyond methods and
// properties, and a root object answers no property.
TEST_F(Handlers, RootObjectRefusesWhatItDoesNotOffer) {
  NPClass* cls = root.asObject()->_class;
  EXPECT_EQ(cls->structVersion, 3u);
  for (void* slot :
       {reinterpret_cast<void*>(cls->allocate), reinterpret_cast<void*>(cls->deallocate),
        reinterpret_cast<void*>(cls->invalidate), reinterpret_cast<void*>(cls->enumerate),
        reinterpret_cast<void*>(cls->construct)}) {
    EXPECT_NE(slot, nullptr);
  }
  EXPECT_FALSE(testhost::Set(root, "anything", Value(1)));
  EXPECT_FALSE(testhost::Remove(root, "anything"));
  EXPECT_FALSE(testhost::Enumerate(root));
  EXPECT_FALSE(testhost::InvokeDefault(root, {Value(1)}).ok);
  EXPECT_FALSE(testhost::Construct(root).ok);
  EXPECT_FALSE(testhost::HasProperty(root, "anything"));
  EXPECT_FALSE(testhost::Invoke(root, "noSuchMethod").ok);
  const testhost::Outcome read = testhost::GetRaw(root, "anything");
  EXPECT_TRUE(read.ok);
  EXPECT_TRUE(read.value.isVoid());
  cls->invalidate(root.asObject());  // does nothing: the object stays usable
  EXPECT_FALSE(testhost::HasProperty(root, "anything"));
  EXPECT_TRUE(host().takeExceptions().empty()) << "refusals raise no exception";
}
