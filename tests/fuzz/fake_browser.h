// Just enough of a browser for the framework's script exceptions: a window
// object whose references are counted, and the texts raised on it.
#pragma once

#include <string>
#include <vector>

#include "npapi/npapi.h"

namespace fuzzbrowser {

// Hands the table to the framework (once per process).
void Install();
NPP Instance();

// Texts raised since the last call.
std::vector<std::string> TakeExceptions();
// References to the window that the plug-in took and has not returned.
int WindowReferencesHeld();

}  // namespace fuzzbrowser
