#include "platform/plain_base64.h"

// Processors without wide steps leave all of the text to the caller.
size_t DecodePlainBase64Runs(const char*, size_t, char*) { return 0; }
