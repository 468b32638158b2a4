#pragma once

namespace vardel::cli {

/// How the programs end; a signal that ends a run ends it by that signal.
enum class ExitStatus : int {
  kDone = 0,
  kFailed = 1,  // the data, an output, the memory or standard output failed
  kUsage = 2,   // the command line (and vardel-run's event file) cannot be run
};

constexpr int StatusCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace vardel::cli
