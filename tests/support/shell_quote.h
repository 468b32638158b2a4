#pragma once

#include <string>
#include <string_view>

namespace vardel::testing {

/// The text as one word of the shell, in single quotes.
inline std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string_view("'\\''") : std::string_view(&ch, 1);
  return quoted + "'";
}

}  // namespace vardel::testing
