// The text that script parses: a JSON-like list of {clientId, request} items.
// The product's script reads exactly this form, so the escaping keeps its
// quirks (\v is written, other control bytes pass as they are).
#pragma once

#include <string>
#include <vector>

#include "bridge/command_queue.h"

std::string EscapeRequest(const std::string& request);
std::string ItemText(const PendingCommand& command);
// "[" items joined by "," "]", in the order given.
std::string CommandListText(const std::vector<PendingCommand>& commands);
