#include "support/program_fixture.h"

#include "dialogue/program_frame.h"
#include "errors/interruption.h"

namespace vardel::testing {
namespace {

PrinterSettings PrinterFile(const std::filesystem::path& directory) {
  PrinterSettings printer;
  printer.device = (directory / "printer.out").string();
  printer.createFile = true;
  return printer;
}

}  // namespace

ProgramFixture::ProgramFixture() : channels(PrinterFile(directory)) { ClearPendingSignals(); }

void ProgramFixture::PassTheOpeningScreens() {
  keys.AnswerKey("press any key to continue", CharacterKey('x'));
  keys.AnswerKey("PRESS ANY KEY.", CharacterKey('x'));
}

RunOutcome ProgramFixture::RunProgramToEnd() {
  return RunToEnd(console, keys, channels, [&] { RunProgram(run); });
}

}  // namespace vardel::testing
