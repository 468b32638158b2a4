#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"

namespace vardel::testing {

/// Runs the built vardel-import with `arguments` in `directory`, its input
/// empty.
PipedResult RunImportProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory);

/// The names of the files in a directory, in order: what a run left there.
std::vector<std::string> FilesIn(const std::filesystem::path& directory);

}  // namespace vardel::testing
