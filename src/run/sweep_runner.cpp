#include "run/sweep_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "errors/interruption.h"
#include "run/progress_line.h"
#include "textio/file_descriptor.h"

namespace vardel::run {
namespace {

constexpr int kProgressIntervalMs = 200;

// What the threads of one sweep share. Each row is written by the one thread
// that took its member, and read only after every thread has ended.
class SweepWork {
 public:
  explicit SweepWork(const SweepContext& context)
      : context_(context), rows_(static_cast<std::size_t>(context.members())) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
    finishedRead_ = FileDescriptor(ends[0]);
    finishedWrite_ = FileDescriptor(ends[1]);
  }

  // One thread: members in turn until none is left or the sweep is stopped.
  void Work() {
    for (;;) {
      if (stop_.load(std::memory_order_relaxed) || SignalPending()) {
        stop_ = true;
        break;
      }
      const std::int64_t member = next_.fetch_add(1);
      if (member >= context_.members()) break;
      try {
        rows_[static_cast<std::size_t>(member)] = context_.Row(member);
      } catch (...) {
        // A break or a termination met in the model, or a fault: the first
        // one ends the sweep, in the main thread.
        const std::lock_guard lock(failureMutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
        break;
      }
      done_.fetch_add(1, std::memory_order_relaxed);
    }
    if (running_.fetch_sub(1) == 1) {
      const char byte = 1;
      [[maybe_unused]] const auto written = write(finishedWrite_.get(), &byte, 1);
    }
  }

  // Waits for the threads, with no busy wait: the last thread to end, or
  // any signal, wakes it; with a progress line, so does its interval.
  void Wait(ProgressLine* progress) {
    pollfd watched[2] = {{finishedRead_.get(), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    for (;;) {
      const int ready = poll(watched, 2, progress ? kProgressIntervalMs : -1);
      if (ready > 0 && watched[0].revents != 0) return;
      if (ready > 0 && watched[1].revents != 0) {
        DrainSignalWakeups();
        if (SignalPending()) stop_ = true;
      }
      if (progress) progress->Show(done_.load(std::memory_order_relaxed), context_.members());
    }
  }

  void Start(int threads) { running_ = threads; }
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

  std::string Table() const {
    std::string table = context_.Header();
    std::size_t size = table.size();
    for (const std::string& row : rows_) size += row.size();
    table.reserve(size);
    for (const std::string& row : rows_) table += row;
    return table;
  }

 private:
  const SweepContext& context_;
  std::vector<std::string> rows_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<std::int64_t> done_{0};
  std::atomic<bool> stop_{false};
  std::atomic<int> running_{0};
  std::mutex failureMutex_;
  std::exception_ptr failure_;
  FileDescriptor finishedRead_;
  FileDescriptor finishedWrite_;
};

// The threads of a sweep, joined however the sweep ends.
class Threads {
 public:
  ~Threads() {
    for (std::thread& thread : threads_) thread.join();
  }
  void Add(std::thread thread) { threads_.push_back(std::move(thread)); }
  void JoinAll() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

std::string RunSweep(const SweepContext& context, int jobs, bool progress) {
  SweepWork work(context);
  const auto threads =
      static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(jobs, context.members())));
  work.Start(threads);
  ProgressLine line;
  {
    Threads running;
    for (int i = 0; i < threads; ++i) running.Add(std::thread([&work] { work.Work(); }));
    work.Wait(progress ? &line : nullptr);
    running.JoinAll();
  }
  line.Clear();
  work.RethrowFailure();
  BreakCheck();  // a signal that stopped the threads before any met it
  return work.Table();
}

}  // namespace vardel::run
