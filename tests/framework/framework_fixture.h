// Unit tests of the framework's own pieces, linked directly and wired to the
// stand-in browser's table as NP_Initialize would wire them.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "framework/npn.h"
#include "testhost/host.h"
#include "tests/support/test_support.h"

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhost::Host::get().reset();
    const NPNetscapeFuncs table = testhost::Host::get().table();
    CopyBrowserFuncs(&table);
  }
  void TearDown() override {
    EXPECT_EQ(testhost::Host::get().liveBlocks(), 0u);
    EXPECT_EQ(testhost::Host::get().liveObjects(), 0u);
    for (const std::string& f : testhost::Host::get().faults()) ADD_FAILURE() << f;
  }

  NPP_t m_instance{};
  NPP npp() { return &m_instance; }
  testsupport::TempDir dir;
};

// Captures what a block writes to standard output and standard error.
struct Captured {
  std::string out;
  std::string err;
};

template <typename F>
Captured Capture(F body) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  body();
  Captured c;
  c.out = ::testing::internal::GetCapturedStdout();
  c.err = ::testing::internal::GetCapturedStderr();
  return c;
}
