#include "run/member_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "errors/interruption.h"
#include "run/progress_line.h"
#include "textio/file_descriptor.h"

namespace vardel::run {
namespace {

constexpr int kProgressIntervalMs = 200;

// What the threads of one run share. Each member is taken by one thread; what
// it writes is read only after every thread has ended.
class MemberWork {
 public:
  MemberWork(std::int64_t count, const std::function<void(std::int64_t)>& member)
      : count_(count), member_(member) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
    finishedRead_ = FileDescriptor(ends[0]);
    finishedWrite_ = FileDescriptor(ends[1]);
  }

  // One thread: members in turn until none is left or the run is stopped.
  void Work() {
    for (;;) {
      if (stop_.load(std::memory_order_relaxed) || SignalPending()) {
        stop_ = true;
        break;
      }
      const std::int64_t member = next_.fetch_add(1);
      if (member >= count_) break;
      try {
        member_(member);
      } catch (...) {
        // A break or a termination met in the model, or a fault: the first
        // one ends the run, in the main thread.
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
      if (progress) progress->Show(done_.load(std::memory_order_relaxed), count_);
    }
  }

  void Start(int threads) { running_ = threads; }
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::int64_t count_;
  const std::function<void(std::int64_t)>& member_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<std::int64_t> done_{0};
  std::atomic<bool> stop_{false};
  std::atomic<int> running_{0};
  std::mutex failureMutex_;
  std::exception_ptr failure_;
  FileDescriptor finishedRead_;
  FileDescriptor finishedWrite_;
};

// The threads of a run, joined however the run ends.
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

void RunMembers(std::int64_t count, int jobs, bool progress,
                const std::function<void(std::int64_t)>& member) {
  MemberWork work(count, member);
  const auto threads =
      static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(jobs, count)));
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
}

}  // namespace vardel::run
