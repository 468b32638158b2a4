#pragma once

#include <optional>
#include <string>

namespace vardel::cli {

/// Why `name` can be no output file, as the message says it: an empty name,
/// or one of a directory (an existing one, or one spelled as a directory's:
/// "sub/", ".", ".."); none when it can be one. Refused before anything is
/// written, so that neither "exists" nor --force is named for what no --force
/// could replace.
std::optional<std::string> OutputNameFault(const std::string& name);

}  // namespace vardel::cli
