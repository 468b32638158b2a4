#include "dialogue/run_end.h"

#include <signal.h>
#include <time.h>

#include <cstdio>
#include <exception>
#include <new>

#include "console/console.h"
#include "dialogue/untrapped_report.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

struct Ending {
  RunOutcome outcome;
  bool keyWait = false;  // the wait of an untrapped error or a break
};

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
    return {{0, false}};
  } catch (const ProgramExit& exit) {
    return {{exit.status, false}};
  } catch (const BreakRequest&) {
    ShowReport([&] { console.ShowText("*Break*"); });
    return {{0, false}, true};
  } catch (const BasicError& error) {
    ShowUntrapped(console, error);
    return {{255, false}, true};
  } catch (const UntrappedError& untrapped) {
    ShowUntrapped(console, untrapped.error);
    return {{255, false}, true};
  } catch (const std::bad_alloc&) {
    ShowUntrapped(console, BasicError{kOutOfMemory, 0});
    return {{255, false}, true};
  } catch (const TerminationRequest& request) {
    return {{128 + request.signal, request.signal == SIGHUP}};
  } catch (const InputEnded&) {
    std::fputs("vardel: the input ended while the program waited for an answer\n", stderr);
    return {{1, false}};
  } catch (const std::exception& fault) {
    // A fault of the program itself: its files are still closed with their data.
    std::fprintf(stderr, "vardel: internal error: %s\n", fault.what());
    ShowUntrapped(console, BasicError{0, 0});
    return {{255, false}, true};
  }
}

}  // namespace

RunOutcome RunToEnd(Console& console, ConsoleBackend& backend, ChannelTable& channels,
                    const std::function<void()>& program) {
  Ending ending = Run(console, program);
  channels.CloseAll();
  if (ending.keyWait && backend.Interactive()) HitAnyKey(console, backend);
  return ending.outcome;
}

}  // namespace vardel
