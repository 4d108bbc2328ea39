// The fixture of every script-level test: a fresh instance of the plug-in
// under test with its root object, and after the scenario the checks that
// nothing leaked: every object reference returned, every block freed, no
// misuse of the browser's functions.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "testhost/fault_sweep.h"
#include "testhost/host.h"
#include "testhost/instance.h"
#include "testhost/plugin_library.h"
#include "testhost/script.h"

namespace testhost {

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Host& host() { return Host::get(); }
  // A new node-like script object made on the browser's side.
  Value hostObject(const std::map<std::string, Value>& properties);

  std::unique_ptr<PluginLibrary> library;
  std::unique_ptr<Instance> instance;
  Value root;

 private:
  size_t m_blocksBefore = 0;
  size_t m_objectsBefore = 0;
  FaultSweep m_sweep;
};

}  // namespace testhost
