#pragma once

#include <string_view>

#include "dialogue/run_io.h"

namespace vardel {

struct FileSelection;

/// The two file dialogues ask the existing-file question by different rules.
enum class StationDialogue { kA, kB };

/// How the existence check of an output file ended.
enum class ProbeOutcome {
  kOpened,         // channel 5 is open on the output file, for writing or appending
  kNewNameWanted,  // reply N: the dialogue asks for another output name
};

/// The existence check of the output file `fullName` on a cleared screen. A
/// missing file is created on channel 5 (setting `createdFlag`); an existing
/// one is overwritten, appended to or refused as the user answers, or appended
/// to at once when `createdFlag` is set. Any error of the check but 53 gives
/// the fatal report; a failure to create, delete or open is untrapped.
ProbeOutcome ProbeAndOpenOutput(RunIo& io, FileSelection& files, std::string_view fullName,
                                StationDialogue dialogue);

}  // namespace vardel
