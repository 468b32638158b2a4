#pragma once

namespace vardel {

class Console;
class ChannelTable;
class ErrorState;

/// The layers every step of the dialogue works through: the console, the
/// numbered channels and the run's error record.
struct RunIo {
  Console& console;
  ChannelTable& channels;
  ErrorState& errors;
};

}  // namespace vardel
