#pragma once

namespace vardel {

struct ProgramRun;

/// The own-parameter mode; it ends the run at the end screen.
[[noreturn]] void RunOwnParameterMode(ProgramRun& run);

}  // namespace vardel
