#include "bridge/command_text.h"

namespace {

const char* EscapeOf(char byte) {
  switch (byte) {
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      return nullptr;
  }
}

}  // namespace

std::string EscapeRequest(const std::string& request) {
  std::string escaped;
  escaped.reserve(request.size());
  for (char byte : request) {
    if (byte == '\0') break;
    if (const char* escape = EscapeOf(byte)) {
      escaped += escape;
    } else {
      escaped += byte;
    }
  }
  return escaped;
}

std::string ItemText(const PendingCommand& command) {
  return "{\"clientId\": " + std::to_string(command.clientId) + ", \"request\": \"" +
         EscapeRequest(command.request) + "\"}";
}

std::string CommandListText(const std::vector<PendingCommand>& commands) {
  std::string text = "[";
  for (size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) text += ',';
    text += ItemText(commands[i]);
  }
  return text + "]";
}
