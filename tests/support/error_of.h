#pragma once

#include <cstdint>

#include "errors/basic_error.h"

namespace vardel::testing {

/// The error number a step raises; 0 when it succeeds. Anything other than a
/// BasicError passes through.
template <typename Step>
int ErrorOf(Step&& step) {
  try {
    step();
  } catch (const BasicError& error) {
    return error.code;
  }
  return 0;
}

/// The address a failing step reports; 0 when it succeeds.
template <typename Step>
std::uint32_t AddressOf(Step&& step) {
  try {
    step();
  } catch (const BasicError& error) {
    return error.address;
  }
  return 0;
}

}  // namespace vardel::testing
