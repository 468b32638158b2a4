#pragma once

namespace vardel {

struct ProgramRun;

/// The recorded mode. It ends the run at the end screen, or returns when the
/// user asks at its restart question for a new pass from the main menu.
void RunRecordedMode(ProgramRun& run);

}  // namespace vardel
