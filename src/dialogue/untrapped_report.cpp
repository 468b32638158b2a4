#include "dialogue/untrapped_report.h"

#include <cstdio>

#include "errors/error_codes.h"

namespace vardel {

std::string UntrappedErrorText(const BasicError& error) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", error.address >> 16, error.address & 0xFFFF);
  std::string text(ErrorText(error.code));
  return text + " in line No line number in module Vardel   at address " + address;
}

}  // namespace vardel
