#include "cli/retried_call.h"

#include <cerrno>

#include "errors/interruption.h"

namespace vardel::cli {

int RetriedAfterSignals(const std::function<int()>& call) {
  while (true) {
    const int result = call();
    if (result >= 0 || errno != EINTR) return result;
    if (SignalPending()) BreakCheck();
  }
}

}  // namespace vardel::cli
