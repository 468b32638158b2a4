#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace vardel::testing {

/// The parts of `text` between the separators: its lines for '\n', a
/// tab-separated row's cells for '\t' (an empty last cell after a final tab
/// included).
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator && separator == '\t') parts.emplace_back();
  return parts;
}

}  // namespace vardel::testing
