// The lenient Base64 decoder behind writeBase64ToFile: white space is skipped
// anywhere, a character outside the alphabet counts as 0, decoding stops at
// the first pad character in the third or fourth place of a group, and no
// input is an error.
#pragma once

#include <cstdint>
#include <string>

std::string decode_b64(const char* data, uint32_t length);
