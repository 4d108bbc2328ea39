// Decoding long runs of plain Base64 text (the alphabet's 64 characters and
// nothing else) many characters at a step, where the processor can. The
// caller decodes whatever is left, and every run that holds any other byte
// (white space, a pad, a stray character), by its lenient rule.
#pragma once

#include <cstddef>

// Characters a run takes and bytes it gives.
constexpr size_t kPlainRunCharacters = 32;
constexpr size_t kPlainRunBytes = 24;
// Bytes past a run's end that decoding it may overwrite.
constexpr size_t kPlainRunSlack = 4;

// Decodes up to `runs` runs from `text` into `out`, which has room for
// `runs * kPlainRunBytes + kPlainRunSlack` bytes, and stops before the first
// run that is not plain. Gives the number of runs decoded: 0 where the
// processor has no wide steps.
size_t DecodePlainBase64Runs(const char* text, size_t runs, char* out);
