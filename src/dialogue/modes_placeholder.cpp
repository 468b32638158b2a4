#include "dialogue/program_frame.h"
#include "dialogue/program_run.h"

namespace vardel {

// The modes lead to the end screen until their dialogues are in place.
void RunRecordedMode(ProgramRun& run) { ShowEndScreen(run); }
void RunOwnParameterMode(ProgramRun& run) { ShowEndScreen(run); }

}  // namespace vardel
