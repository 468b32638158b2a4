#pragma once

#include <cstdint>

#include "errors/error_codes.h"

namespace vardel {

/// The place in the program that raises an error: the calling function and
/// line, filled in by default arguments where the raising call is written.
struct SourcePlace {
  const char* function = "";
  unsigned line = 0;

  static constexpr SourcePlace Current(const char* function = __builtin_FUNCTION(),
                                       unsigned line = __builtin_LINE()) {
    return SourcePlace{function, line};
  }
};

/// A numbered error on its way to a handler or to the untrapped-error report.
/// `address` identifies the place that raised it (segment in the high half,
/// offset in the low half) and is the same on every run of the same program;
/// `function` names the function of that place, so that a front end can say
/// which formula failed.
struct BasicError {
  int code = 0;
  std::uint32_t address = 0;
  const char* function = "";
};

/// An error that no handler may take: raised while a handler was running, or
/// with none in force. Only the end of the program catches it.
struct UntrappedError {
  BasicError error;
};

/// Abandons the current step with error `code`.
[[noreturn]] void RaiseError(int code, SourcePlace where = SourcePlace::Current());

/// The stable address of a place in the program, as the reports show it.
std::uint32_t StepAddress(const SourcePlace& where);

}  // namespace vardel
