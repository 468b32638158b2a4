#pragma once

#include "dialogue/file_selection.h"
#include "dialogue/flow_state.h"
#include "dialogue/run_io.h"
#include "model/hydrograph_table.h"
#include "model/model_state.h"
#include "records/log_log_fit.h"
#include "records/recorded_series.h"

namespace vardel {

class Console;
class ChannelTable;
class ErrorState;

/// Everything one run of the program works on: the console, the channels and
/// the error record it was given, and the records that live for the whole run
/// (never cleared: each field keeps its last value across a restart until it
/// is asked or computed again).
struct ProgramRun {
  ProgramRun(Console& runConsole, ChannelTable& runChannels, ErrorState& runErrors)
      : console(runConsole), channels(runChannels), errors(runErrors) {}

  Console& console;
  ChannelTable& channels;
  ErrorState& errors;
  FlowState flow;
  ModelState model;
  HydrographTable table;
  FileSelection files;
  RecordedSeries seriesA;
  RecordedSeries seriesB;
  LogLogFit fit;

  RunIo io() { return RunIo{console, channels, errors}; }
};

}  // namespace vardel
