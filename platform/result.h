// How every call of the OS layer that can fail tells why: the system's own
// code (errno, or GetLastError on Windows) as a std::error_code of
// std::system_category, handed back with the result instead of being read
// from the thread afterwards, when another call may have changed it.
//   - A call that makes nothing returns the std::error_code itself: empty
//     (false) when it worked.
//   - A call that makes something returns a Result<T>: the value, or the
//     error.
// The layers above decide which message and number a caller sees.
#pragma once

#include <optional>
#include <system_error>
#include <utility>

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_value(std::move(value)) {}     // NOLINT: implicit, as a return value
  Result(std::error_code error) : m_error(error) {}  // NOLINT

  explicit operator bool() const { return m_value.has_value(); }
  T& operator*() { return *m_value; }
  const T& operator*() const { return *m_value; }
  T* operator->() { return &*m_value; }
  const T* operator->() const { return &*m_value; }
  // Empty where the value is there.
  std::error_code error() const { return m_error; }

 private:
  std::optional<T> m_value;
  std::error_code m_error;
};
