#include "dialogue/file_selection.h"

#include <string>

#include "console/console.h"
#include "dialogue/output_probe.h"
#include "dialogue/run_input_refusal.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"
#include "textio/file_names.h"

namespace vardel {
namespace {

constexpr std::string_view kInputPromptA =
    "Enter the name of the input file with time, height data. ";
constexpr std::string_view kOutputPromptA =
    "Enter the output filename for corrected hydrograph data (station A).  ";
constexpr std::string_view kInputPromptB =
    "Enter the input filename of hydrograph data from station B.  ";
constexpr std::string_view kOutputPromptB =
    "Enter the output filename for corrected hydrograph data (station B).  ";

// An empty name would make the location itself the file, a directory, and
// end the run; the name is asked again instead.
std::string AskFileName(Console& console, std::string_view prompt) {
  for (;;) {
    std::string name = console.PromptText(prompt, Suffix::kQuestionMark);
    if (!name.empty()) return name;
  }
}

// An output name that names a station record of the run is asked again:
// overwriting or appending would destroy the measurements.
std::string AskOutputName(RunIo& io, const FileSelection& files, std::string_view prompt) {
  for (;;) {
    std::string name = AskFileName(io.console, prompt);
    if (!RefusedAsRunInput(io.console, io.channels, FullFileName(files.location, name))) {
      return name;
    }
  }
}

// The working-directory screen, on the screen the caller has cleared; an
// empty reply keeps the current directory.
void AskLocation(Console& console, FileSelection& files) {
  std::string current = CurrentDirectory();
  console.ShowLine("The current drive and working directory are " + current);
  console.ShowLine("This will be the location of your input and output files.");
  console.ShowText("Press ");
  console.ShowReversed("[RETURN]");
  console.ShowLine(" to accept the current drive and working directory,");
  files.location = console.PromptText("or else enter the new drive and path. ", Suffix::kNone);
  if (files.location.empty()) files.location = current;
}

}  // namespace

std::string FullFileName(std::string_view location, std::string_view name) {
  std::string fullName(location);
  if (!fullName.empty() && fullName.back() != '/') fullName += '/';
  return fullName.append(name);
}

void SelectStationAFiles(RunIo& io, FileSelection& files) {
  AskLocation(io.console, files);
  files.inputNameA = AskFileName(io.console, kInputPromptA);
  io.channels.NoteRunInput(FullFileName(files.location, files.inputNameA));
  for (;;) {
    files.outputNameA = AskOutputName(io, files, kOutputPromptA);
    std::string fullName = FullFileName(files.location, files.outputNameA);
    if (ProbeAndOpenOutput(io, files, fullName, StationDialogue::kA) == ProbeOutcome::kOpened) {
      return;
    }
    files.outputNameA.clear();
  }
}

void SelectStationBFiles(RunIo& io, FileSelection& files) {
  files.inputNameB = AskFileName(io.console, kInputPromptB);
  io.channels.NoteRunInput(FullFileName(files.location, files.inputNameB));
  for (;;) {
    files.outputNameB = AskOutputName(io, files, kOutputPromptB);
    // Channel 5 still holds the station-A output file, which may be the very
    // file checked next.
    io.channels.CloseChannels({channel::kCorrected});
    std::string fullName = FullFileName(files.location, files.outputNameB);
    if (ProbeAndOpenOutput(io, files, fullName, StationDialogue::kB) == ProbeOutcome::kOpened) {
      return;
    }
  }
}

}  // namespace vardel
