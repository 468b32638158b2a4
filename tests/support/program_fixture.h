#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "dialogue/program_run.h"
#include "dialogue/run_end.h"
#include "errors/error_state.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel::testing {

/// The whole program on a scripted console, in a fresh temporary directory
/// that is the current directory while the test runs. The printer writes to
/// the file "printer.out" there.
class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override { channels.CloseAll(); }

  /// Runs the program from its title screen with the keys queued so far.
  RunOutcome RunProgramToEnd();
  /// Queues a key for the title screen and one for the warning screen.
  void PassTheOpeningScreens();
  /// The contents of a file in the temporary directory ("" when missing).
  std::string FileText(const std::string& name) const { return temp_.Read(name); }
  /// Writes a file in the temporary directory.
  void WriteFile(const std::string& name, const std::string& text) const {
    temp_.Write(name, text);
  }

 private:
  TempDirectory temp_;

 protected:
  const std::filesystem::path& directory = temp_.path();
  ScriptedBackend keys;
  Console console{keys};
  ChannelTable channels;
  ErrorState errors;
  ProgramRun run{console, channels, errors};

 private:
  // Last, so that the directory is current only once everything else is
  // made, and is left as soon as the channels are closed.
  CurrentDirectoryScope inDirectory_{temp_.path()};
};

}  // namespace vardel::testing
