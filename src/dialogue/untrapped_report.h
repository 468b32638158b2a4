#pragma once

#include <string>

#include "errors/basic_error.h"

namespace vardel {

/// The line of the untrapped-error report, without its line ends:
/// "<text> in line No line number in module Vardel   at address SSSS:OOOO".
std::string UntrappedErrorText(const BasicError& error);

}  // namespace vardel
