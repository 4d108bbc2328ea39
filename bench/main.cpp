// The benchmarks of both plug-ins, in one program that loads the file-access
// plug-in through the stand-in browser as a browser loads it:
//   corvane_bench PLUGIN [--quick] [--only TEXT] [--rounds N] [--dir FOLDER]
// --quick runs small sizes (the CI run: it checks results, not times);
// --only runs the cases whose names contain TEXT. Prints a Markdown table;
// the exit status is 1 when a sample gave a wrong result.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "bench/cases.h"
#include "testhost/instance.h"
#include "testhost/plugin_library.h"

namespace {

// Every group of cases, in the order of the table.
void (*const kCaseGroups[])(bench::Cases&, const bench::Context&) = {
    bench::AddFileCases, bench::AddListingCases, bench::AddCopyRemoveCases,
    bench::AddPumpCases, bench::AddCancelCases,
};

struct Options {
  std::string plugin;
  bool quick = false;
  std::string only;
  int rounds = 0;
  std::string dir;
};

bool Parse(int argc, char** argv, Options* o) {
  if (argc < 2) return false;
  o->plugin = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--quick") {
      o->quick = true;
    } else if (flag == "--only" && i + 1 < argc) {
      o->only = argv[++i];
    } else if (flag == "--rounds" && i + 1 < argc) {
      o->rounds = std::atoi(argv[++i]);
    } else if (flag == "--dir" && i + 1 < argc) {
      o->dir = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, &o)) {
    std::fprintf(stderr, "usage: %s PLUGIN [--quick] [--only TEXT] [--rounds N] [--dir FOLDER]\n",
                 argv[0]);
    return 2;
  }
  std::error_code error;
  const std::filesystem::path dir =
      std::filesystem::path(o.dir.empty() ? std::filesystem::temp_directory_path().string()
                                          : o.dir) /
      // Unseeded rand() gives every run the same number: two runs started in
      // one second would share (and remove) one folder.
      ("corvane-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "cannot make %s\n", dir.string().c_str());
    return 2;
  }
  bool correct = false;
  {
    testhost::PluginLibrary library(o.plugin);
    if (!library.loaded() || library.initialize() != NPERR_NO_ERROR) {
      std::fprintf(stderr, "cannot load %s\n", o.plugin.c_str());
      return 2;
    }
    testhost::Instance instance(library, "application/x-corvane-plugin");
    bench::Context ctx;
    ctx.root = instance.scriptable();
    ctx.dir = dir.string();
    ctx.quick = o.quick;
    bench::Cases cases;
    for (auto group : kCaseGroups) group(cases, ctx);
    correct = bench::RunCases(cases, o.only, o.rounds);
  }
  std::filesystem::remove_all(dir, error);
  std::fflush(stdout);
  return correct ? 0 : 1;
}
