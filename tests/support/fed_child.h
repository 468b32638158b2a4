#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace vardel::testing {

/// How a child process ended and how far its peak resident memory rose above
/// what it had when it was forked.
struct ChildUsage {
  int status = -1;         // the exit status, or 128 + the signal that ended it
  long peakGrowthKib = 0;  // the peak resident set less the parent's at the fork
};

/// A forked child that reads a FIFO which the test feeds, so that a stream
/// of any length can be read without being stored anywhere first.
class FedChild {
 public:
  /// Makes the FIFO `fifo` and runs `body` in a child; its result is the
  /// child's exit status. The child ends without running the test's exit code.
  FedChild(const std::filesystem::path& fifo, const std::function<int()>& body);
  ~FedChild();
  FedChild(const FedChild&) = delete;
  FedChild& operator=(const FedChild&) = delete;

  /// Writes `bytes` to the FIFO `times` times over; false once the child has
  /// stopped reading.
  bool Feed(std::string_view bytes, long times = 1);
  /// Closes the FIFO and waits for the child to end.
  ChildUsage Finish();
  /// Ends the child with SIGKILL, wherever it is, and waits for it.
  ChildUsage Kill();

 private:
  ChildUsage Wait();

  pid_t pid_ = -1;
  int writer_ = -1;
  long residentAtForkKib_ = 0;
};

}  // namespace vardel::testing
