// Paths and texts are UTF-8 everywhere in the plug-ins; Windows calls take
// UTF-16. The conversion happens right at each call.
#pragma once

#include <string>

std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);
