#include "run/sweep_runner.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "run/parallel_work.h"

namespace vardel::run {
namespace {

// How many members each thread may run ahead of the first row not yet
// given to the sink.
constexpr std::int64_t kWindowPerJob = 64;

// The rows done ahead of their turn, and the turn.
class RowOrder final {
 public:
  RowOrder(std::int64_t window, const TableSink& sink) : window_(window), sink_(sink) {}

  // Waits until `member` is within the window of the next row to go out;
  // false when the sweep has stopped meanwhile.
  bool AwaitTurn(std::int64_t member) {
    std::unique_lock lock(mutex_);
    moved_.wait(lock, [&] { return stopped_ || member < next_ + window_; });
    return !stopped_;
  }

  void Deliver(std::int64_t member, std::string row) {
    const std::lock_guard lock(mutex_);
    if (stopped_) return;
    waiting_.emplace(member, std::move(row));
    for (auto first = waiting_.begin(); first != waiting_.end() && first->first == next_;
         first = waiting_.erase(first), ++next_) {
      sink_(first->second);
    }
    moved_.notify_all();
  }

  // A member failed or the sink did: no more rows, and nobody waits.
  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    moved_.notify_all();
  }

 private:
  const std::int64_t window_;
  const TableSink& sink_;
  std::mutex mutex_;
  std::condition_variable moved_;
  std::map<std::int64_t, std::string> waiting_;  // under mutex_
  std::int64_t next_ = 0;                        // under mutex_
  bool stopped_ = false;                         // under mutex_
};

}  // namespace

void RunSweep(const SweepContext& context, int jobs, bool progress, const TableSink& sink) {
  sink(context.Header());
  RowOrder order(kWindowPerJob * std::max(jobs, 1), sink);
  RunInParallel(context.members(), jobs, 1, progress, [&context, &order](std::int64_t member) {
    // The thread that holds the first row not yet out never waits here, so
    // the window always moves on.
    if (!order.AwaitTurn(member)) return;
    try {
      order.Deliver(member, context.Row(member));
    } catch (...) {
      order.Stop();
      throw;
    }
  });
}

}  // namespace vardel::run
