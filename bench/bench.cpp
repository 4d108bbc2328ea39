/*
 * Times pairs of functions against each other and prints one table row per result. RunCases picks
 * cases by name, RunCase alternates the two sides over the rounds, and Sample adds each
 * measurement to a Side, from which PrintLine derives the row. Only the side itself runs between
 * the two clock readings; preparation and checking stay outside. InvokeMethod and ReadProperty are
 * for the cases' own use, and their results go back through ReleaseResult.
 */
#include "bench/bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/baseline_system.h"
#include "testhost/host.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Collects the samples of one side. The peak is the largest of them, and a single failure turns
// either flag false for good.
struct Side {
  std::vector<double> seconds;
  size_t peakBytes = 0;
  bool peakKnown = true;
  bool correct = true;
};

// Takes a copy because it sorts. For 3, 1, 2, 10 the two middle values give 2.5; no samples give
// 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The whole range of the samples as a share of their median.
double Spread(const std::vector<double>& values) {
  // One sample has no range. For 9, 10 and 12 the result is 3 / 10 = 0.3, which PrintLine
  // multiplies by 50 to show ±15%.
  if (values.size() < 2) return 0;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double median = Median(values);
  return median > 0 ? (*high - *low) / median : 0;
}

void Sample(const Case& c, const std::function<bool()>& side, Side* into) {
  if (c.prepare) c.prepare();
  const bool peakKnown = ResetPeakMemory();
  const Clock::time_point start = Clock::now();
  bool correct = side();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // finish is called first in the expression, so it frees what the sample left even when the side
  // failed.
  if (c.finish) correct = c.finish() && correct;
  // The system's mark does not fall when memory is freed, so reading it after finish still shows
  // the side's peak.
  into->peakBytes = std::max(into->peakBytes, PeakExtraBytes());
  into->peakKnown = into->peakKnown && peakKnown;
  into->correct = into->correct && correct;
  into->seconds.push_back(seconds);
}

std::string Time(double seconds) {
  char text[32];
  if (seconds >= 1) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.2f µs", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
  }
  return text;
}

// Megabytes here are decimal. One unit in 2 ms is 500 per second and prints as 0.5 k.
std::string Rate(const Case& c, double seconds) {
  char text[48];
  if (c.unit == "B") {
    std::snprintf(text, sizeof text, "%.0f MB/s", c.units / seconds / 1e6);
  } else if (c.units / seconds >= 1e6) {
    std::snprintf(text, sizeof text, "%.2f M %s/s", c.units / seconds / 1e6, c.unit.c_str());
  } else {
    std::snprintf(text, sizeof text, "%.1f k %s/s", c.units / seconds / 1e3, c.unit.c_str());
  }
  return text;
}

// A peak of 20 MiB with a scale of 10 MiB shows 2.00×; if memoryPer is set, the same division is
// labelled as bytes per item.
std::string Memory(const Case& c, const Side& side) {
  if (!side.peakKnown) return "n/a";
  char text[32];
  if (c.memoryScale > 0 && !c.memoryPer.empty()) {
    std::snprintf(text, sizeof text, "%.0f B/%s", side.peakBytes / c.memoryScale,
                  c.memoryPer.c_str());
  } else if (c.memoryScale > 0) {
    std::snprintf(text, sizeof text, "%.2f×", side.peakBytes / c.memoryScale);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB", side.peakBytes / 1048576.0);
  }
  return text;
}

void PrintLine(const Case& c, const std::string& name, const Side& plugin, const Side& baseline) {
  const double p = Median(plugin.seconds);
  const double b = Median(baseline.seconds);
  std::printf("| %s | %s | %s | %.2f | ±%.0f%% / ±%.0f%% | %s | %s / %s |%s\n", name.c_str(),
              Time(p).c_str(), Time(b).c_str(), b > 0 ? p / b : 0, Spread(plugin.seconds) * 50,
              Spread(baseline.seconds) * 50, Rate(c, p).c_str(), Memory(c, plugin).c_str(),
              Memory(c, baseline).c_str(), plugin.correct && baseline.correct ? "" : " WRONG");
  std::fflush(stdout);
}

bool RunCase(const Case& c, int roundsOverride) {
  const int rounds = roundsOverride > 0 ? roundsOverride : c.rounds;
  Side plugin, baseline, pluginFirst, baselineFirst;
  if (c.setup) c.setup();
  for (int round = 0; round < rounds; ++round) {
    // Each side goes first in every other round, so neither always meets the
    // other's leftovers (its cache lines, its freed memory).
    const bool pluginFirstThisRound = round % 2 == 0;
    // With firstCallApart, round 0 goes to separate sides, so 7 rounds leave 6 samples for the
    // main line. With a single round none are left, and that line is not printed.
    Side* p = round == 0 && c.firstCallApart ? &pluginFirst : &plugin;
    Side* b = round == 0 && c.firstCallApart ? &baselineFirst : &baseline;
    if (pluginFirstThisRound) {
      Sample(c, c.plugin, p);
      Sample(c, c.baseline, b);
    } else {
      Sample(c, c.baseline, b);
      Sample(c, c.plugin, p);
    }
  }
  if (c.cleanup) c.cleanup();
  if (c.firstCallApart) PrintLine(c, c.name + " (first call)", pluginFirst, baselineFirst);
  if (!plugin.seconds.empty()) PrintLine(c, c.name, plugin, baseline);
  return plugin.correct && baseline.correct && pluginFirst.correct && baselineFirst.correct;
}

}  // namespace

bool InvokeMethod(const testhost::Value& object, const char* method, const NPVariant* args,
                  uint32_t argCount, NPVariant* result) {
  NPObject* o = object.asObject();
  // Set beforehand so that ReleaseResult has a valid variant to work on even if the call fails
  // without writing a result.
  result->type = NPVariantType_Void;
  return o->_class->invoke(o, testhost::Host::get().identifier(method), args, argCount, result);
}

bool ReadProperty(const testhost::Value& object, const char* property, NPVariant* result) {
  NPObject* o = object.asObject();
  result->type = NPVariantType_Void;
  return o->_class->getProperty(o, testhost::Host::get().identifier(property), result);
}

void ReleaseResult(NPVariant* result) {
  const NPNetscapeFuncs table = testhost::Host::get().table();
  table.releasevariantvalue(result);
  result->type = NPVariantType_Void;
}

bool RunCases(const Cases& cases, const std::string& only, int roundsOverride) {
  std::printf(
      "| case | plug-in | baseline | ratio | spread plug-in / baseline | plug-in rate | peak "
      "extra memory plug-in / baseline |\n|---|---|---|---|---|---|---|\n");
  bool allCorrect = true;
  for (const Case& c : cases) {
    if (c.name.find(only) == std::string::npos) continue;
    // RunCase stands before the && so that later cases still run after one has failed.
    allCorrect = RunCase(c, roundsOverride) && allCorrect;
  }
  return allCorrect;
}

}  // namespace bench
