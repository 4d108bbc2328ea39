// Reading one large file through the plug-in's readTextFile in the stand-in
// browser, against `cat FILE > /dev/null` measured in the same run on the same
// (cached) file. Prints throughput, their ratio, and the memory the call held
// at its peak as a multiple of the file size.
//
// `cp FILE /dev/shm`, which also ends with the file in fresh memory, is the
// second reference.
//
//   read_bench PLUGIN [--size-mib N] [--runs N] [--dir FOLDER]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "testhost/host.h"
#include "testhost/instance.h"
#include "testhost/plugin_library.h"
#include "testhost/script.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string plugin;
  size_t sizeMiB = 512;
  int runs = 3;
  std::string dir = std::filesystem::temp_directory_path().string();
};

bool Parse(int argc, char** argv, Options* o) {
  if (argc < 2) return false;
  o->plugin = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--size-mib") {
      o->sizeMiB = std::strtoul(argv[i + 1], nullptr, 10);
    } else if (flag == "--runs") {
      o->runs = std::atoi(argv[i + 1]);
    } else if (flag == "--dir") {
      o->dir = argv[i + 1];
    } else {
      return false;
    }
  }
  return o->sizeMiB > 0 && o->runs > 0;
}

constexpr size_t kMiB = size_t{1} << 20;

// Sixteen MiB of bytes 1 to 255, repeated through the file: no NUL, so the
// whole file reaches script, and a misplaced MiB shows.
const std::vector<std::string>& Blocks() {
  static const std::vector<std::string> blocks = [] {
    std::vector<std::string> out;
    std::mt19937 random(1);
    for (int i = 0; i < 16; ++i) {
      std::string block(kMiB, '\0');
      for (char& c : block) c = static_cast<char>(1 + random() % 255);
      out.push_back(std::move(block));
    }
    return out;
  }();
  return blocks;
}

void MakeFile(const std::string& path, size_t sizeMiB) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (size_t i = 0; i < sizeMiB; ++i) {
    const std::string& block = Blocks()[i % 16];
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

bool SameAsFile(const char* bytes, size_t length, size_t sizeMiB) {
  if (length != sizeMiB * kMiB) return false;
  for (size_t i = 0; i < sizeMiB; ++i) {
    if (std::memcmp(bytes + i * kMiB, Blocks()[i % 16].data(), kMiB) != 0) return false;
  }
  return true;
}

// Resident and peak resident memory of this process, in bytes.
size_t StatusValue(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, std::strlen(key), key) == 0) {
      return std::strtoull(line.c_str() + std::strlen(key), nullptr, 10) * 1024;
    }
  }
  return 0;
}

// Lets the peak start again from the present, so that each run is measured
// on its own.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return !clear.fail() && StatusValue("VmHWM:") <= StatusValue("VmRSS:") + (size_t{1} << 20);
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double MBps(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }

struct Measured {
  double seconds = 1e30;
  double peakMultiple = 0;
  bool correct = true;
};

// The result stays the browser's block here, as a browser keeps it; a script
// copy would be the host's cost, not the plug-in's.
Measured ReadThroughPlugin(const testhost::Value& root, const testhost::Value& node,
                           const Options& o) {
  testhost::Host& host = testhost::Host::get();
  NPObject* object = root.asObject();
  const NPIdentifier method = host.identifier("readTextFile");
  const NPVariant argument = node.variant();
  Measured m;
  for (int run = 0; run < o.runs; ++run) {
    const bool peakKnown = ResetPeak();
    const size_t before = StatusValue("VmRSS:");
    NPVariant result;
    result.type = NPVariantType_Void;
    const Clock::time_point start = Clock::now();
    const bool ok = object->_class->invoke(object, method, &argument, 1, &result);
    m.seconds = std::min(m.seconds, Seconds(start));
    const size_t peak = StatusValue("VmHWM:");
    m.correct = m.correct && ok && result.type == NPVariantType_String &&
                SameAsFile(result.value.stringValue.UTF8Characters,
                           result.value.stringValue.UTF8Length, o.sizeMiB);
    if (peakKnown) {
      m.peakMultiple =
          std::max(m.peakMultiple, static_cast<double>(peak - before) / (o.sizeMiB * kMiB));
    }
    NPNetscapeFuncs table = host.table();
    table.releasevariantvalue(&result);
  }
  return m;
}

// The best time of a shell command, or a negative time when it fails.
double Best(const std::string& command, int runs) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    best = std::min(best, Seconds(start));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, &o)) {
    std::fprintf(stderr, "usage: %s PLUGIN [--size-mib N] [--runs N] [--dir FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string path = o.dir + "/corvane-read-bench-" + std::to_string(getpid()) + ".txt";
  MakeFile(path, o.sizeMiB);
  const size_t bytes = o.sizeMiB * kMiB;

  const double catSeconds = Best("cat '" + path + "' > /dev/null", o.runs);
  // A tool that, like readTextFile, ends with the whole file in fresh memory.
  const std::string copy = "/dev/shm/corvane-read-bench-" + std::to_string(getpid());
  const double cpSeconds =
      std::filesystem::is_directory("/dev/shm") ? Best("cp '" + path + "' " + copy, o.runs) : -1;
  std::remove(copy.c_str());
  Measured plugin;
  {
    testhost::PluginLibrary library(o.plugin);
    if (!library.loaded() || library.initialize() != NPERR_NO_ERROR) {
      std::fprintf(stderr, "cannot load %s\n", o.plugin.c_str());
      std::remove(path.c_str());
      return 2;
    }
    testhost::Instance instance(library, "application/x-corvane-plugin");
    const testhost::Value root = instance.scriptable();
    const testhost::Outcome node = testhost::Call(root, "openNode", {testhost::Value(path)});
    if (!node.ok) {
      std::fprintf(stderr, "openNode: %s\n", node.exception.c_str());
      std::remove(path.c_str());
      return 2;
    }
    plugin = ReadThroughPlugin(root, node.value, o);
  }
  std::remove(path.c_str());

  std::printf("file            %zu MiB, best of %d runs, cached\n", o.sizeMiB, o.runs);
  std::printf("cat > /dev/null %8.0f MB/s  (%.3f s)\n", MBps(bytes, catSeconds), catSeconds);
  if (cpSeconds > 0) {
    std::printf("cp to /dev/shm  %8.0f MB/s  (%.3f s)\n", MBps(bytes, cpSeconds), cpSeconds);
  }
  std::printf("readTextFile    %8.0f MB/s  (%.3f s), %.2f x the speed of cat",
              MBps(bytes, plugin.seconds), plugin.seconds, catSeconds / plugin.seconds);
  if (cpSeconds > 0) std::printf(", %.2f x that of cp", cpSeconds / plugin.seconds);
  std::printf("\n");
  if (plugin.peakMultiple > 0) {
    std::printf("peak memory     %.2f x the file size (content and the browser's block)\n",
                plugin.peakMultiple);
  } else {
    std::printf("peak memory     not measured (/proc/self/clear_refs unavailable)\n");
  }
  std::printf("content         %s\n", plugin.correct ? "whole and exact" : "WRONG");
  return plugin.correct && catSeconds > 0 ? 0 : 1;
}
