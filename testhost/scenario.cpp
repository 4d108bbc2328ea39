/*
 * Brackets each test with the load, start and teardown of the plug-in, and compares the host's
 * object and block counts from before the load with those after the teardown.
 */
#include "testhost/scenario.h"

namespace testhost {

void Scenario::SetUp() {
  host().reset();
  m_blocksBefore = host().liveBlocks();
  m_objectsBefore = host().liveObjects();
  library = std::make_unique<PluginLibrary>(PluginUnderTest());
  ASSERT_TRUE(library->loaded()) << "cannot load " << PluginUnderTest();
  ASSERT_EQ(library->initialize(), NPERR_NO_ERROR);
  instance = std::make_unique<Instance>(*library, MimeTypeUnderTest());
  ASSERT_EQ(instance->newError(), NPERR_NO_ERROR);
  root = instance->scriptable();
  ASSERT_TRUE(root.isObject());
  m_sweep.begin();
}

void Scenario::TearDown() {
  m_sweep.end();
  // Users go before what they use: the root reference, the instance, then the library, whose
  // shutdown must run before the counts are compared.
  root = Value();
  instance.reset();
  library.reset();
  host().clearFailures();
  EXPECT_EQ(host().liveObjects(), m_objectsBefore) << "object references were not returned";
  EXPECT_EQ(host().liveBlocks(), m_blocksBefore) << "browser memory was not freed";
  for (const std::string& f : host().faults()) ADD_FAILURE() << f;
}

Value Scenario::hostObject(const std::map<std::string, Value>& properties) {
  NPObject* o = host().makeObject(properties);
  Value v(o);
  // Gives back the maker's reference; v holds its own.
  host().release(o);
  return v;
}

}  // namespace testhost
