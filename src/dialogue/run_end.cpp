#include "dialogue/run_end.h"

#include <time.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "console/console.h"
#include "dialogue/untrapped_report.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// An untrapped error and a break end with "Hit any key to return to system".
enum class KeyWait { kNone, kHitAnyKey };

struct Ending {
  RunOutcome outcome;
  KeyWait keyWait = KeyWait::kNone;
};

constexpr int kLostDataStatus = 1;

Ending EndWith(int status, KeyWait keyWait, std::string message = {}) {
  Ending ending;
  ending.outcome.status = status;
  ending.keyWait = keyWait;
  if (!message.empty()) ending.outcome.heldMessages.push_back(std::move(message));
  return ending;
}

// Shows a report; a second interruption while it is shown cannot cut it short.
template <typename Show>
void ShowReport(Show show) {
  try {
    ClearPendingSignals();
    show();
  } catch (...) {
  }
}

void ShowUntrapped(Console& console, const BasicError& error) {
  ShowReport([&] {
    console.ShowLine();
    console.ShowLine(UntrappedErrorText(error));
  });
}

void Pause(long milliseconds) {
  timespec pause{0, milliseconds * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

// "Hit any key to return to system": keys typed before it are dropped, one new
// key ends it. A break or a signal counts as that key.
void HitAnyKey(Console& console, ConsoleBackend& backend) {
  ShowReport([&] {
    console.ShowLine();
    console.ShowText("Hit any key to return to system");
    console.Refresh();
    Pause(250);
    backend.DiscardTypedKeys();
    ClearPendingSignals();
    backend.WaitForKey(console.screen());
    backend.DiscardTypedKeys();
    console.ShowLine();
  });
}

Ending Run(Console& console, const std::function<void()>& program) {
  try {
    program();
    return EndWith(0, KeyWait::kNone);
  } catch (const ProgramExit& exit) {
    return EndWith(exit.status, KeyWait::kNone);
  } catch (const BreakRequest&) {
    ShowReport([&] { console.ShowText("*Break*"); });
    return EndWith(0, KeyWait::kHitAnyKey);
  } catch (const BasicError& error) {
    ShowUntrapped(console, error);
    return EndWith(255, KeyWait::kHitAnyKey);
  } catch (const UntrappedError& untrapped) {
    ShowUntrapped(console, untrapped.error);
    return EndWith(255, KeyWait::kHitAnyKey);
  } catch (const std::bad_alloc&) {
    ShowUntrapped(console, BasicError{kOutOfMemory, 0});
    return EndWith(255, KeyWait::kHitAnyKey);
  } catch (const TerminationRequest& request) {
    return EndWith(128 + request.signal, KeyWait::kNone);
  } catch (const InputEnded&) {
    return EndWith(1, KeyWait::kNone,
                   "vardel: the input ended while the program waited for an answer");
  } catch (const std::exception& fault) {
    // A fault of the program itself: its files are still closed with their data.
    ShowUntrapped(console, BasicError{0, 0});
    return EndWith(255, KeyWait::kHitAnyKey,
                   std::string("vardel: internal error: ") + fault.what());
  }
}

}  // namespace

RunOutcome RunToEnd(Console& console, ConsoleBackend& backend, ChannelTable& channels,
                    const std::function<void()>& program) {
  Ending ending = Run(console, program);
  RunOutcome& outcome = ending.outcome;
  for (const FailedClose& failed : channels.CloseAll()) {
    outcome.heldMessages.push_back("vardel: " + failed.name + ": not all data could be written: " +
                                   std::string(ErrorText(failed.error)));
    if (outcome.status == 0) outcome.status = kLostDataStatus;
  }
  if (ending.keyWait == KeyWait::kHitAnyKey && backend.Interactive()) HitAnyKey(console, backend);
  return outcome;
}

void WriteHeldMessages(const RunOutcome& outcome) {
  for (const std::string& line : outcome.heldMessages) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace vardel
