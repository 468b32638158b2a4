#pragma once

#include <cstdint>
#include <string>

namespace vardel {

class Console;
class ChannelTable;
class ErrorState;

/// Free-format text of a whole number: a blank or "-", the digits, a blank.
std::string IntegerText(std::int32_t value);

/// The program's own report of the error being handled, then the end of the
/// run: channels 1 to 10 closed, exit status 0, no key wait.
[[noreturn]] void FatalReport(Console& console, ChannelTable& channels, const ErrorState& errors);

}  // namespace vardel
