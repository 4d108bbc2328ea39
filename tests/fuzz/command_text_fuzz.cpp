// The text script gets for queued commands, against a model that writes each
// item with printf and a table of escapes, also as the poll writes it: sized
// first, then into a block of exactly that size. The input is a run of records:
// four bytes of client id, one byte of length, then that many request bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bridge/command_text.h"
#include "tests/bridge/command_texts.h"

namespace {

std::string ModelEscape(const std::string& request) {
  static const char* const kEscapes[256] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, "\\b",   "\\t",
                                            "\\n",   "\\v",   "\\f",   "\\r"};
  std::string out;
  for (size_t i = 0; i < request.size() && request[i] != '\0'; ++i) {
    const unsigned char byte = static_cast<unsigned char>(request[i]);
    if (byte == '"') {
      out += "\\\"";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (kEscapes[byte] != nullptr) {
      out += kEscapes[byte];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::string ModelItem(const PendingCommand& command) {
  char head[64];
  std::snprintf(head, sizeof head, "{\"clientId\": %ld, \"request\": \"",
                static_cast<long>(command.clientId));
  return head + ModelEscape(command.request) + "\"}";
}

std::vector<PendingCommand> Commands(const uint8_t* data, size_t size) {
  std::vector<PendingCommand> commands;
  size_t at = 0;
  while (at + 5 <= size) {
    uint32_t id = 0;
    std::memcpy(&id, data + at, 4);
    const size_t length = data[at + 4];
    at += 5;
    const size_t taken = length < size - at ? length : size - at;
    commands.push_back(
        {static_cast<int32_t>(id), std::string(reinterpret_cast<const char*>(data) + at, taken)});
    at += taken;
  }
  return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<PendingCommand> commands = Commands(data, size);
  std::string expected = "[";
  for (size_t i = 0; i < commands.size(); ++i) {
    const std::string item = ModelItem(commands[i]);
    if (ItemText(commands[i]) != item) std::abort();
    // The poll writes each item into a block of exactly its counted size.
    const std::string& request = commands[i].request;
    const size_t itemSize = ItemTextSize(commands[i].clientId, request.data(), request.size());
    std::unique_ptr<char[]> block(new char[itemSize]);
    const char* end =
        WriteItemText(commands[i].clientId, request.data(), request.size(), block.get());
    if (end != block.get() + itemSize || std::string(block.get(), itemSize) != item) std::abort();
    expected += (i == 0 ? "" : ",") + item;
  }
  expected += "]";
  if (CommandListText(commands) != expected) std::abort();
  return 0;
}
