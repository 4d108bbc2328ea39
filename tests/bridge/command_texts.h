// Whole commands as tests write them, and the texts the poll makes from them
// built in one piece, so that the product's headers keep only the sized,
// in-place writing the poll uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/command_queue.h"

struct PendingCommand {
  int32_t clientId;
  std::string request;  // the connector's text up to its NUL
};

// Queued as the accepting threads queue a connector's text: up to its NUL.
void PushCommand(CommandQueue& queue, const PendingCommand& command);

std::string EscapeRequest(const std::string& request);
std::string ItemText(const PendingCommand& command);
// "[" items joined by "," "]", in the order given.
std::string CommandListText(const std::vector<PendingCommand>& commands);
