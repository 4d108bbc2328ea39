// Reads a queryForCommands text back by the format's own rules, as the
// product's script would. Any deviation from the format is a test failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandItem {
  int32_t clientId;
  std::string request;
  bool operator==(const CommandItem& o) const {
    return clientId == o.clientId && request == o.request;
  }
};

std::vector<CommandItem> ReadCommandList(const std::string& text);
