// The text that script parses: a JSON-like list of {clientId, request} items.
// The product's script reads exactly this form, so the escaping keeps its
// quirks (\v is written, other control bytes pass as they are). Each item is
// sized first and then written in place, so that a poll's text is built once
// in its final block.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of one item, counted without building it; the request ends at
// `length` or at a NUL before it.
size_t ItemTextSize(int32_t clientId, const char* request, size_t length);
// Writes the item at `out`, which holds ItemTextSize bytes; gives its end.
char* WriteItemText(int32_t clientId, const char* request, size_t length, char* out);
