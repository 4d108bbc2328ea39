/*
 * Builds expected command texts as whole strings with the same sizing and writing functions the
 * poll uses. Each text is first measured, then allocated at that size and written in place, so the
 * two functions must agree on every length. EscapeRequest gets its result by cutting the fixed
 * wrapping off a complete item.
 */
#include "tests/bridge/command_texts.h"

#include <cstring>

#include "bridge/command_text.h"

namespace {
// The item of client 0 around its request, so that the escaping can be read
// out of the one writer the poll uses.
constexpr char kPrefix[] = "{\"clientId\": 0, \"request\": \"";
constexpr char kSuffix[] = "\"}";
}  // namespace

void PushCommand(CommandQueue& queue, const PendingCommand& command) {
  const size_t length = std::strlen(command.request.c_str());
  queue.PushFront(command.clientId, command.request.c_str(), length);
}

std::string EscapeRequest(const std::string& request) {
  const std::string item = ItemText({0, request});
  // sizeof counts the terminating NUL, hence the - 1. For a newline request the item is 28 + 2 + 2
  // characters, and the middle two are returned.
  const size_t start = sizeof kPrefix - 1;
  return item.substr(start, item.size() - start - (sizeof kSuffix - 1));
}

std::string ItemText(const PendingCommand& c) {
  std::string text(ItemTextSize(c.clientId, c.request.data(), c.request.size()), '\0');
  WriteItemText(c.clientId, c.request.data(), c.request.size(), &text[0]);
  return text;
}

std::string CommandListText(const std::vector<PendingCommand>& commands) {
  // Two brackets plus a comma between neighbours: three commands need 4. The empty case is kept
  // apart because size() - 1 would wrap around.
  size_t size = 2 + (commands.empty() ? 0 : commands.size() - 1);
  for (const PendingCommand& c : commands) {
    size += ItemTextSize(c.clientId, c.request.data(), c.request.size());
  }
  std::string text(size, '\0');
  char* out = &text[0];
  *out++ = '[';
  for (size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) *out++ = ',';
    const PendingCommand& c = commands[i];
    out = WriteItemText(c.clientId, c.request.data(), c.request.size(), out);
  }
  *out = ']';
  return text;
}
