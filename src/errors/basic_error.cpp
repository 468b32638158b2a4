#include "errors/basic_error.h"

#include <string_view>

namespace vardel {

std::uint32_t StepAddress(const SourcePlace& where) {
  // FNV-1a over the function name and the line: stable across runs and
  // builds of the same source, and different for different places.
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char ch : std::string_view(where.function)) mix(static_cast<unsigned char>(ch));
  for (std::uint32_t line = where.line; line != 0; line /= 10) {
    mix(static_cast<unsigned char>('0' + line % 10));  // the line's digits, last first
  }
  return hash;
}

void RaiseError(int code, SourcePlace where) {
  throw BasicError{code, StepAddress(where), where.function};
}

}  // namespace vardel
