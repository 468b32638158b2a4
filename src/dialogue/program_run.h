#pragma once

#include "dialogue/flow_state.h"

namespace vardel {

class Console;
class ChannelTable;
class ErrorState;

/// Everything one run of the program works on: the console, the channels and
/// the error record it was given, and the records that live for the whole run
/// (never cleared, each field keeping its last value across a restart).
struct ProgramRun {
  Console& console;
  ChannelTable& channels;
  ErrorState& errors;
  FlowState flow;
};

/// The two modes; both end the run (the end screen) or, for the recorded
/// mode, go back to the main menu.
[[noreturn]] void RunRecordedMode(ProgramRun& run);
[[noreturn]] void RunOwnParameterMode(ProgramRun& run);

}  // namespace vardel
