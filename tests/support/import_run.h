#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {

/// Runs the built vardel-import with `arguments` in `directory`, its input
/// empty.
PipedResult RunImportProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory);

}  // namespace vardel::testing
