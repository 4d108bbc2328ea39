// The benchmark harness: each case times the plug-in and its baseline on the
// same data in the same run, one sample of each side per round with the order
// switched every round, and prints one table line: medians, spreads, their
// ratio, the plug-in's rate and the peak extra memory of both sides.
//
// Adding a case: write `void Add<Topic>Cases(bench::Cases&, const
// bench::Context&)` in its own file of this folder, fill one bench::Case per
// line of the table (a name, the two timed sides, the untimed preparation and
// clean-up they need), list the function in kCaseGroups in main.cpp and the
// file in CMakeLists.txt. Baselines are calls made in this process; a tool
// baseline such as `cp -r` is timed as its whole call, and so is the plug-in.
// Sizes come from Context::quick, so that the CI run stays small.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "npapi/npapi.h"
#include "testhost/value.h"

namespace bench {

struct Context {
  testhost::Value root;  // the file-access plug-in's root object
  std::string dir;       // a scratch folder, in the path style of the plug-in's platform
  bool quick = false;    // small sizes: a check that the cases still run, not a measurement
};

struct Case {
  std::string name;
  // Work done by one sample, for the rate column ("B" is shown as MB/s).
  double units = 1;
  std::string unit = "B";
  // Peak extra memory is shown as a multiple of this many bytes (a file's
  // size), or in bytes per `memoryPer` when that names what the scale counts
  // (an entry of a listing); 0 shows MiB.
  double memoryScale = 0;
  std::string memoryPer;
  int rounds = 7;
  // The first sample of each side gets a line of its own, "(first call)".
  bool firstCallApart = false;

  std::function<void()> setup;     // once, before the first round
  std::function<void()> prepare;   // untimed, before every sample of either side
  std::function<bool()> plugin;    // one timed sample; false when it failed
  std::function<bool()> baseline;  // one timed sample of the baseline
  // Untimed, after every sample: checks and frees what the sample left; false
  // when it was wrong.
  std::function<bool()> finish;
  std::function<void()> cleanup;  // once, after the last round
};

using Cases = std::vector<Case>;

// One call of a plug-in object's method through its class record, as the
// browser makes it, with no script-side copy of the result; the caller
// releases `result` (untimed) with ReleaseResult.
bool InvokeMethod(const testhost::Value& object, const char* method, const NPVariant* args,
                  uint32_t argCount, NPVariant* result);
bool ReadProperty(const testhost::Value& object, const char* property, NPVariant* result);
void ReleaseResult(NPVariant* result);

// Runs every case whose name contains `only` and prints the table to
// standard output; false when any sample gave a wrong result.
bool RunCases(const Cases& cases, const std::string& only, int roundsOverride);

}  // namespace bench
