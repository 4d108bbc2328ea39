// The test that decides whether a script argument stands for a node: any
// object that has the properties "exists", "path" and "isDir", a node of this
// plug-in or one that script made.
#pragma once

#include <cstdint>

#include "npapi/npapi.h"

// The first argument's object (borrowed) when it passes; otherwise raises
// "<operation>: Expecting node object as argument" and gives null.
NPObject* NodeArgument(NPP npp, const NPVariant* args, uint32_t argCount, const char* operation);

// Whether the object is a node of this plug-in on a system where its "exists"
// and "isDir" answer from its path alone and leave no record: a caller that
// opens the path may then take those answers from the open, for two status
// reads fewer, and nothing that script or the log sees changes.
bool TestsOnlyItsPath(const NPObject* object);
