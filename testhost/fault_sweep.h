// The fault sweep: with CORVANE_FAULT_SWEEP set (to the most failures per
// scenario, 0 for no limit) and --gtest_repeat=-1, every
// scenario runs twice as written (the first fills what the plug-in keeps for
// the process, and its checks count; the second gives the record the others
// are held against), then again and again with its first, second,
// third ... browser call that can fail failing, until a run no longer reaches
// the call to fail. In a failing run the scenario's own expectations are muted
// (its answers change on purpose); what counts is that nothing crashes, that
// the call which met the failure either answers as before or fails with the
// exception that fits the refused browser function, and the scenario's usual
// checks that every reference and block came back. A failure point that a
// scenario meets again and again (the same call answering the same) is failed
// once. The program ends when every scenario it ran is swept.
#pragma once

#include <gtest/gtest-spi.h>

#include <memory>

namespace testhost {

class FaultSweep {
 public:
  static bool On();

  // After the scenario's set-up: arms this run's failure and starts the record
  // of driver calls.
  void begin();
  // Before the scenario's own checks: disarms, unmutes and checks the call that
  // met the failure.
  void end();

 private:
  bool m_begun = false;
  int m_setUpCalls = 0;
  ::testing::TestPartResultArray m_muted;
  std::unique_ptr<::testing::ScopedFakeTestPartResultReporter> m_mute;
};

}  // namespace testhost
