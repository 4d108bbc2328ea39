// The OS layer hands back the system's own codes (platform/result.h); a
// test names the ones a call may give.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace testsupport {

// Whether `error` is one of the system's codes (errno, GetLastError) `codes`.
inline ::testing::AssertionResult IsOneOf(std::error_code error, const std::vector<int>& codes) {
  const bool known = std::any_of(codes.begin(), codes.end(), [error](int code) {
    return error == std::error_code(code, std::system_category());
  });
  if (known) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "error " << error.value() << " (" << error.message() << ")";
}

}  // namespace testsupport
