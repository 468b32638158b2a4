#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "errors/basic_error.h"

namespace vardel {

/// A fixed array with indices 0 to N - 1. An index outside them raises 9
/// before anything is read or stored.
template <typename T, std::size_t N>
class CheckedArray final {
 public:
  T& operator[](std::int64_t index) { return elements_[Checked(index)]; }
  const T& operator[](std::int64_t index) const { return elements_[Checked(index)]; }

  static constexpr std::size_t size() { return N; }

 private:
  static std::size_t Checked(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(N)) RaiseError(kSubscriptOutOfRange);
    return static_cast<std::size_t>(index);
  }

  std::array<T, N> elements_{};
};

}  // namespace vardel
