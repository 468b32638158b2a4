#include "dialogue/output_probe.h"

#include <string>

#include "console/console.h"
#include "dialogue/fatal_report.h"
#include "dialogue/file_selection.h"
#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "textio/ascii.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

constexpr std::string_view kExistingFileQuestion =
    "Enter Y = Overwrite, A = Append, or else N to enter a different name. ";

// Opens the output file for reading; a missing one is created in its place.
// Returns whether the file already existed.
bool OutputFileExisted(RunIo& io, FileSelection& files, std::string_view fullName) {
  bool existed = true;
  RunWithHandler(
      io.errors, [&] { io.channels.OpenChannel(fullName, channel::kCorrected, OpenMode::kRead); },
      [&](int errorNumber) {
        if (errorNumber != kFileNotFound) FatalReport(io.console, io.channels, io.errors);
        io.channels.OpenChannel(fullName, channel::kCorrected, OpenMode::kWrite);
        files.createdFlag = true;
        existed = false;
      });
  return existed;
}

void ShowAlreadyExists(Console& console, std::string_view fullName) {
  console.ShowReversed(std::string(fullName) + " already exits.");
  console.ShowLine();
}

// Station A takes the whole reply and wants exactly one letter; station B
// looks at the first character only, so "yes" and "append" are understood.
char AskExistingFileAction(Console& console, StationDialogue dialogue) {
  for (;;) {
    std::string reply;
    if (dialogue == StationDialogue::kA) {
      reply = UpperCase(console.PromptText(kExistingFileQuestion, Suffix::kNone));
    } else {
      reply =
          UpperCase(console.PromptText(kExistingFileQuestion, Suffix::kQuestionMark).substr(0, 1));
    }
    if (reply == "Y" || reply == "A" || reply == "N") return reply.front();
  }
}

void OpenForOutput(RunIo& io, FileSelection& files, std::string_view fullName) {
  if (files.appendChosen || files.createdFlag) {
    io.channels.OpenChannel(fullName, channel::kCorrected, OpenMode::kAppend);
    files.appendChosen = false;
  } else {
    io.channels.OpenChannel(fullName, channel::kCorrected, OpenMode::kWrite);
  }
}

}  // namespace

ProbeOutcome ProbeAndOpenOutput(RunIo& io, FileSelection& files, std::string_view fullName,
                                StationDialogue dialogue) {
  io.console.ClearScreen();
  if (!OutputFileExisted(io, files, fullName)) return ProbeOutcome::kOpened;
  io.channels.CloseChannels({channel::kCorrected});
  io.console.ShowLine();
  // Once the run has created an output file, existing files are appended to
  // without asking.
  if (!files.createdFlag) {
    ShowAlreadyExists(io.console, fullName);
    switch (AskExistingFileAction(io.console, dialogue)) {
      case 'N':
        return ProbeOutcome::kNewNameWanted;
      case 'Y':
        io.channels.DeleteFile(fullName);
        break;
      default:
        files.appendChosen = true;
        break;
    }
  }
  OpenForOutput(io, files, fullName);
  return ProbeOutcome::kOpened;
}

}  // namespace vardel
