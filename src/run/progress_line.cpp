#include "run/progress_line.h"

#include <unistd.h>

#include <cmath>

#include "textio/write_all.h"

namespace vardel::run {
namespace {

// Back to the start of the line; and the rest of the line erased.
constexpr std::string_view kLineStart = "\r";
constexpr std::string_view kEraseToEnd = "\x1b[K";

}  // namespace

ProgressLine::ProgressLine() : start_(std::chrono::steady_clock::now()) {}

std::string ProgressLine::Text(std::int64_t done, std::int64_t total, double seconds) {
  std::string text = std::to_string(done) + " of " + std::to_string(total) + " members";
  if (done == 0 || !(seconds > 0)) return text;
  const double rate = static_cast<double>(done) / seconds;
  const auto left = static_cast<long long>(std::ceil(static_cast<double>(total - done) / rate));
  return text + ", " + std::to_string(static_cast<long long>(std::llround(rate))) + " a second, " +
         std::to_string(left) + " s left";
}

void ProgressLine::Show(std::int64_t done, std::int64_t total) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  const std::string line =
      std::string(kLineStart) + Text(done, total, elapsed.count()) + std::string(kEraseToEnd);
  // A progress line that cannot be written is no loss to the run.
  static_cast<void>(WriteAll(STDERR_FILENO, line));
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  static_cast<void>(WriteAll(STDERR_FILENO, std::string(kLineStart) + std::string(kEraseToEnd)));
  shown_ = false;
}

}  // namespace vardel::run
