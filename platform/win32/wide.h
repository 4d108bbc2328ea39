// Paths and texts are UTF-8 everywhere in the plug-ins; Windows calls take
// UTF-16. The conversion happens right at each call.
#pragma once

#include <string>

// Bytes that are not UTF-8 give the empty text, which names no file: a
// lenient conversion would turn different invalid names into one.
std::wstring Utf8ToWide(const std::string& utf8);
bool IsUtf8(const std::string& bytes);
std::string WideToUtf8(const std::wstring& wide);
