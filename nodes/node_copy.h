// The copy's failures in the words script knows, for copyTo and its
// background form alike.
#pragma once

#include <string>

#include "nodes/tree/tree_outcome.h"

std::string CopyFailureMessage(const TreeFailure& failure);
