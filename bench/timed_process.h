#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vardel::bench {

/// Runs `command` (the program first) in `directory` with `input` written to
/// its standard input through a pipe and its output read from another and
/// dropped; its exit status (-1 when it did not exit), and in `elapsedMs`
/// the wall-clock time from the start to the end of the process.
int RunTimed(const std::filesystem::path& directory, const std::vector<std::string>& command,
             const std::string& input, double& elapsedMs);

/// The median of the values (0 for none).
double Median(std::vector<double> values);

/// The bytes of a file (none when it cannot be read).
std::string FileText(const std::filesystem::path& path);

/// The seconds from `start` to now.
double SecondsSince(std::chrono::steady_clock::time_point start);

}  // namespace vardel::bench
