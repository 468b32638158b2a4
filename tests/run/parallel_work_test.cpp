// A break reaches every thread of RunInParallel: work that runs long
// (a season's surge with its whole study) ends at the model's next check,
// not when each thread's work is done.
#include "run/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "errors/interruption.h"
#include "errors/program_end.h"

namespace vardel::run {
namespace {

using namespace std::chrono_literals;

TEST(ParallelWorkTest, ABreakEndsEveryThreadsLongWork) {
  const auto start = std::chrono::steady_clock::now();
  // Each index is a long study whose model checks for a break at every step.
  std::atomic<int> started{0};
  const auto study = [start, &started](std::int64_t i) {
    ++started;
    // The break comes once every thread is deep in its work.
    while (i == 0 && started < 4) std::this_thread::sleep_for(1ms);
    if (i == 0) NoteBreak();
    while (std::chrono::steady_clock::now() - start < 20s) {
      BreakCheck();
      std::this_thread::sleep_for(1ms);
    }
  };
  EXPECT_THROW(RunInParallel(4, 4, 1, false, study), BreakRequest);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ClearPendingSignals();
}

}  // namespace
}  // namespace vardel::run
