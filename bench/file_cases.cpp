// The file-access plug-in's reads, writes and status reads, against the
// system calls that a reader or writer knowing its data would make.
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "bench/baseline_system.h"
#include "bench/cases.h"
#include "testhost/script.h"

namespace bench {

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Sixteen MiB of bytes 1 to 255, repeated: no NUL cuts a result, and a
// misplaced MiB shows.
const std::string& Pattern() {
  static const std::string pattern = [] {
    std::string out(16 * kMiB, '\0');
    std::mt19937 random(1);
    for (char& c : out) c = static_cast<char>(1 + random() % 255);
    return out;
  }();
  return pattern;
}

std::string PatternBytes(size_t size) {
  std::string out;
  out.reserve(size);
  while (out.size() < size) out.append(Pattern(), 0, std::min(Pattern().size(), size - out.size()));
  return out;
}

bool MatchesPattern(const char* bytes, size_t length, size_t expected) {
  if (length != expected) return false;
  for (size_t at = 0; at < length; at += Pattern().size()) {
    const size_t n = std::min(Pattern().size(), length - at);
    if (std::memcmp(bytes + at, Pattern().data(), n) != 0) return false;
  }
  return true;
}

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Of(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64Alphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64Alphabet[group & 63] : '=';
  }
  return out;
}

std::string PathIn(const Context& ctx, const std::string& name) {
  return (std::filesystem::path(ctx.dir) / name).string();
}

NPVariant StringArgument(const std::string& text) {
  NPVariant v;
  v.type = NPVariantType_String;
  v.value.stringValue.UTF8Characters = text.data();
  v.value.stringValue.UTF8Length = static_cast<uint32_t>(text.size());
  return v;
}

// What one case's samples share: the node of its file, and what the last
// sample left for the check.
struct FileState {
  testhost::Value root;
  std::string path;
  bool pluginRan = false;
  testhost::Value node;
  NPVariant result{};
  char* block = nullptr;
  size_t blockSize = 0;
};

std::shared_ptr<FileState> OpenFileState(const Context& ctx, const std::string& name) {
  auto state = std::make_shared<FileState>();
  state->root = ctx.root;
  state->path = PathIn(ctx, name);
  const testhost::Outcome node =
      testhost::Call(ctx.root, "openNode", {testhost::Value(state->path)});
  if (node.ok) state->node = node.value;
  return state;
}

// What the baseline of a read does beyond reading the file.
enum class ReadBaseline {
  readOnly,
  // The work that any reader with this call's results must do: the open and
  // the status of what it opened (which tell a missing path and a folder),
  // the read, and the search for the first NUL, at which script's string ends.
  callsWork,
};

Case ReadCase(const Context& ctx, size_t mib, int rounds, bool firstCallApart,
              ReadBaseline baseline = ReadBaseline::readOnly) {
  auto state = OpenFileState(ctx, "read-" + std::to_string(mib) + ".txt");
  const size_t size = mib * kMiB;
  Case c;
  c.setup = [state, size] {
    std::ofstream out(state->path, std::ios::binary | std::ios::trunc);
    for (size_t at = 0; at < size; at += Pattern().size()) {
      out.write(Pattern().data(),
                static_cast<std::streamsize>(std::min(Pattern().size(), size - at)));
    }
  };
  c.name = "readTextFile " + std::to_string(mib) + " MiB" +
           (baseline == ReadBaseline::callsWork ? ", against the call's own work" : "");
  c.units = static_cast<double>(size);
  c.memoryScale = static_cast<double>(size);
  c.rounds = rounds;
  c.firstCallApart = firstCallApart;
  c.plugin = [state] {
    const NPVariant node = state->node.variant();
    return InvokeMethod(state->root, "readTextFile", &node, 1, &state->result);
  };
  c.baseline = [state, baseline] {
    state->block = ReadWholeFile(state->path, &state->blockSize);
    if (state->block == nullptr) return false;
    if (baseline == ReadBaseline::callsWork &&
        std::memchr(state->block, '\0', state->blockSize) != nullptr)
      return false;
    return true;
  };
  c.finish = [state, size] {
    bool right;
    if (state->block != nullptr) {
      right = MatchesPattern(state->block, state->blockSize, size);
      std::free(state->block);
      state->block = nullptr;
    } else {
      right = state->result.type == NPVariantType_String &&
              MatchesPattern(state->result.value.stringValue.UTF8Characters,
                             state->result.value.stringValue.UTF8Length, size);
      ReleaseResult(&state->result);
    }
    return right;
  };
  c.cleanup = [state] { std::filesystem::remove(state->path); };
  return c;
}

uint64_t FileSize(const std::string& path) {
  std::error_code error;
  const uint64_t size = std::filesystem::file_size(path, error);
  return error ? UINT64_MAX : size;
}

// A plain decoder for the benchmark's own text (whole groups, pads only at
// its end), as a writer that holds the whole result would have it: one
// table, four characters a group, into a fresh buffer.
std::string PlainDecode(const std::string& text) {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (uint8_t v = 0; v < 64; ++v) t[static_cast<unsigned char>(kBase64Alphabet[v])] = v;
    return t;
  }();
  std::string out(text.size() / 4 * 3, '\0');
  size_t made = 0;
  for (size_t at = 0; at + 3 < text.size(); at += 4) {
    const auto v = [&](size_t k) {
      return uint32_t{table[static_cast<unsigned char>(text[at + k])]};
    };
    const uint32_t group = v(0) << 18 | v(1) << 12 | v(2) << 6 | v(3);
    out[made++] = static_cast<char>(group >> 16);
    if (text[at + 2] == '=') break;
    out[made++] = static_cast<char>(group >> 8);
    if (text[at + 3] == '=') break;
    out[made++] = static_cast<char>(group);
  }
  out.resize(made);
  return out;
}

// What the baseline of a write does beyond writing the bytes.
enum class WriteBaseline {
  writeOnly,
  // For Base64: a plain decode of the script string into a fresh buffer of
  // the whole result first, as the writer did before it decoded block by
  // block.
  decodeFirst,
};

// One of the three writers with `data` as its script string; the baseline
// writes the bytes the file must end with, in one open, write and close.
Case WriteCase(const Context& ctx, const char* method, size_t mib, bool append, bool base64,
               WriteBaseline baseline = WriteBaseline::writeOnly) {
  auto state = OpenFileState(ctx, std::string(method) + ".out");
  auto bytes = std::make_shared<std::string>();
  auto script = std::make_shared<std::string>();
  const uint64_t expected = mib * kMiB + (append ? 0 : 3);
  Case c;
  c.name = std::string(method) + " " + std::to_string(mib) + " MiB" +
           (baseline == WriteBaseline::decodeFirst ? ", against a plain decode and write" : "");
  c.units = static_cast<double>(mib * kMiB);
  c.rounds = 7;
  c.setup = [bytes, script, mib, base64] {
    *bytes = PatternBytes(mib * kMiB);
    *script = base64 ? Base64Of(*bytes) : *bytes;
  };
  // Appending starts from an empty file every time, so that both sides meet
  // the same file.
  if (append) c.prepare = [state] { WriteWholeFile(state->path, "", 0, false); };
  c.plugin = [state, script, method] {
    state->pluginRan = true;
    const NPVariant args[2] = {state->node.variant(), StringArgument(*script)};
    return InvokeMethod(state->root, method, args, 2, &state->result);
  };
  c.baseline = [state, bytes, script, append, baseline] {
    state->pluginRan = false;
    if (baseline == WriteBaseline::decodeFirst) {
      const std::string decoded = PlainDecode(*script);
      return WriteWholeFile(state->path, decoded.data(), decoded.size(), append);
    }
    return WriteWholeFile(state->path, bytes->data(), bytes->size(), append);
  };
  c.finish = [state, expected, bytes] {
    const uint64_t size = FileSize(state->path);
    ReleaseResult(&state->result);
    return size == (state->pluginRan ? expected : bytes->size());
  };
  c.cleanup = [state, bytes, script] {
    std::filesystem::remove(state->path);
    *bytes = std::string();
    *script = std::string();
  };
  return c;
}

// A node's "exists" read as script reads it, against one status call.
Case ExistsCase(const Context& ctx, int calls) {
  auto state = OpenFileState(ctx, "exists.txt");
  Case c;
  c.setup = [state] { WriteWholeFile(state->path, "x", 1, false); };
  c.name = "node.exists, " + std::to_string(calls) + " reads";
  c.units = calls;
  c.unit = "reads";
  c.rounds = 9;
  c.plugin = [state, calls] {
    bool all = true;
    for (int i = 0; i < calls; ++i) {
      NPVariant value;
      all = ReadProperty(state->node, "exists", &value) && value.type == NPVariantType_Bool &&
            value.value.boolValue && all;
    }
    return all;
  };
  c.baseline = [state, calls] {
    bool all = true;
    for (int i = 0; i < calls; ++i) all = StatPath(state->path) && all;
    return all;
  };
  c.cleanup = [state] { std::filesystem::remove(state->path); };
  return c;
}

}  // namespace

void AddFileCases(Cases& cases, const Context& ctx) {
  const size_t small = 1, medium = ctx.quick ? 2 : 64, large = ctx.quick ? 4 : 512;
  cases.push_back(ReadCase(ctx, small, 21, true));
  cases.push_back(ReadCase(ctx, small, 21, false, ReadBaseline::callsWork));
  cases.push_back(ReadCase(ctx, medium, 7, true));
  cases.push_back(ReadCase(ctx, large, 5, true));
  cases.push_back(WriteCase(ctx, "writeTextFile", medium, false, false));
  cases.push_back(WriteCase(ctx, "appendTextFile", medium, true, false));
  cases.push_back(WriteCase(ctx, "writeBase64ToFile", ctx.quick ? 1 : 16, true, true));
  cases.push_back(WriteCase(ctx, "writeBase64ToFile", ctx.quick ? 1 : 16, true, true,
                            WriteBaseline::decodeFirst));
  cases.push_back(ExistsCase(ctx, ctx.quick ? 100 : 10000));
}

}  // namespace bench
