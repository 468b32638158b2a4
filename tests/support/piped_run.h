#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vardel::testing {

/// What a run of the built program through pipes gave.
struct PipedResult {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, or 128 + the signal that ended it
};

/// Runs the built program with `input` on its standard input (a pipe that
/// is closed after the input) in `directory`, with `environment` added to
/// the test's own environment.
PipedResult RunPiped(const std::string& input, const std::filesystem::path& directory,
                     const std::vector<std::pair<std::string, std::string>>& environment = {});

/// The answers of a scripted run, one per line, joined with LF.
std::string Lines(const std::vector<std::string>& answers);

}  // namespace vardel::testing
