#include "run/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "textio/write_all.h"

namespace vardel::run {
namespace {

// Back to the start of the line; and the rest of the line erased.
constexpr std::string_view kLineStart = "\r";
constexpr std::string_view kEraseToEnd = "\x1b[K";

// The columns of the terminal on standard error; 0 when it does not say.
std::size_t TerminalColumns() {
  struct winsize size {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

ProgressLine::ProgressLine() : start_(std::chrono::steady_clock::now()) {}

std::string ProgressLine::Text(std::int64_t done, std::int64_t total, double seconds,
                               std::size_t columns) {
  const std::string counts = std::to_string(done) + " of " + std::to_string(total) + " members";
  const std::string fraction = std::to_string(done) + "/" + std::to_string(total);
  std::vector<std::string> forms = {counts};
  if (done > 0 && seconds > 0) {
    const double rate = static_cast<double>(done) / seconds;
    const std::string left = std::to_string(static_cast<long long>(
                                 std::ceil(static_cast<double>(total - done) / rate))) +
                             " s left";
    forms = {counts + ", " + std::to_string(static_cast<long long>(std::llround(rate))) +
                 " a second, " + left,
             fraction + ", " + left};
  }
  forms.push_back(fraction);
  if (columns == 0) return forms.front();
  // Less than the width: a line that fills the last column wraps on some terminals.
  for (const std::string& form : forms) {
    if (form.size() < columns) return form;
  }
  return fraction.substr(0, columns - 1);
}

void ProgressLine::Show(std::int64_t done, std::int64_t total) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  const std::string line = std::string(kLineStart) +
                           Text(done, total, elapsed.count(), TerminalColumns()) +
                           std::string(kEraseToEnd);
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
