// Finding the first NUL in a block of text. POSIX: the C library's memchr,
// which is vectorised. Windows: a word at a time here, since the C runtime's
// memchr that mingw links (msvcrt) reads the bytes one by one.
#pragma once

#include <cstddef>

const char* FindNul(const char* bytes, size_t count);
