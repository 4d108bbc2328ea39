// The groups of benchmark cases, one file each; main.cpp lists them.
#pragma once

#include "bench/bench.h"

namespace bench {

void AddFileCases(Cases& cases, const Context& ctx);
void AddCopyRemoveCases(Cases& cases, const Context& ctx);
void AddListingCases(Cases& cases, const Context& ctx);
void AddPumpCases(Cases& cases, const Context& ctx);
void AddCancelCases(Cases& cases, const Context& ctx);

}  // namespace bench
