#include "run/parallel_work.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "errors/interruption.h"
#include "errors/program_end.h"
#include "run/progress_line.h"
#include "textio/file_descriptor.h"

namespace vardel::run {
namespace {

constexpr int kProgressIntervalMs = 200;

// What the threads share. Each index is run by the one thread that took it.
class SharedWork {
 public:
  SharedWork(std::int64_t count, std::int64_t grain, const std::function<void(std::int64_t)>& work)
      : count_(count), grain_(grain), work_(work) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
    finishedRead_ = FileDescriptor(ends[0]);
    finishedWrite_ = FileDescriptor(ends[1]);
  }

  // One thread: shares in turn until none is left or the work is stopped.
  void Work() {
    while (!Stopped()) {
      const std::int64_t first = next_.fetch_add(grain_);
      if (first >= count_) break;
      if (!RunShare(first, std::min(count_, first + grain_))) break;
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
      if (progress) progress->Show(done_.load(std::memory_order_relaxed), count_);
    }
  }

  void Start(int threads) { running_ = threads; }
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  bool Stopped() {
    if (stop_.load(std::memory_order_relaxed) || SignalPending()) stop_ = true;
    return stop_.load(std::memory_order_relaxed);
  }

  bool RunShare(std::int64_t from, std::int64_t to) {
    for (std::int64_t i = from; i < to; ++i) {
      try {
        work_(i);
      } catch (const BreakRequest&) {
        // The break is taken by the one check that met it: noted again, it
        // ends the long work of every other thread too (a surge's study).
        Fail(std::current_exception());
        NoteBreak();
        return false;
      } catch (...) {
        // A termination met in the model, or a fault: the first one ends
        // the work, in the calling thread.
        Fail(std::current_exception());
        return false;
      }
      done_.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
  }

  void Fail(std::exception_ptr failure) {
    const std::lock_guard lock(failureMutex_);
    if (!failure_) failure_ = std::move(failure);
    stop_ = true;
  }

  const std::int64_t count_;
  const std::int64_t grain_;
  const std::function<void(std::int64_t)>& work_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<std::int64_t> done_{0};
  std::atomic<bool> stop_{false};
  std::atomic<int> running_{0};
  std::mutex failureMutex_;
  std::exception_ptr failure_;
  FileDescriptor finishedRead_;
  FileDescriptor finishedWrite_;
};

// The threads, joined however the work ends.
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

void RunInParallel(std::int64_t count, int jobs, std::int64_t grain, bool progress,
                   const std::function<void(std::int64_t)>& work) {
  grain = std::max<std::int64_t>(grain, 1);
  const std::int64_t shares = (count + grain - 1) / grain;
  const auto threads =
      static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(jobs, shares)));
  if (threads == 1 && !progress) {
    // Nothing to wait for but the work itself: it runs here.
    for (std::int64_t i = 0; i < count; ++i) work(i);
    return;
  }
  SharedWork shared(count, grain, work);
  shared.Start(threads);
  ProgressLine line;
  {
    Threads running;
    for (int i = 0; i < threads; ++i) running.Add(std::thread([&shared] { shared.Work(); }));
    shared.Wait(progress ? &line : nullptr);
    running.JoinAll();
  }
  line.Clear();
  shared.RethrowFailure();
  BreakCheck();  // a signal that stopped the threads before any met it
}

}  // namespace vardel::run
