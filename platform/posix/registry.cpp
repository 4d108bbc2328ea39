/*
 * Answers each registry read with ENOENT, so a caller finds the value absent.
 */
#include "platform/registry.h"

#include <cerrno>

#include "platform/posix/system_error.h"

Result<std::string> ReadMachineText(const char*, const char*) { return ErrorOf(ENOENT); }

UserTextRead ReadUserText(const char*, const char*, size_t) { return {ErrorOf(ENOENT), false}; }
