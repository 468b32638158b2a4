#include "support/program_fixture.h"

#include <fstream>
#include <sstream>

#include "dialogue/program_frame.h"
#include "errors/interruption.h"

namespace vardel::testing {
namespace {

std::filesystem::path MakeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vardel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

PrinterSettings PrinterFile(const std::filesystem::path& directory) {
  PrinterSettings printer;
  printer.device = (directory / "printer.out").string();
  printer.createFile = true;
  return printer;
}

}  // namespace

ProgramFixture::ProgramFixture()
    : directory(MakeTemporaryDirectory()),
      channels(PrinterFile(directory)),
      previousDirectory_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
  ClearPendingSignals();
}

ProgramFixture::~ProgramFixture() {
  channels.CloseAll();
  std::filesystem::current_path(previousDirectory_);
  std::filesystem::remove_all(directory);
}

RunOutcome ProgramFixture::RunProgramToEnd() {
  return RunToEnd(console, keys, channels, [&] { RunProgram(run); });
}

std::string ProgramFixture::FileText(const std::string& name) const {
  std::ifstream file(directory / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void ProgramFixture::WriteFile(const std::string& name, const std::string& text) const {
  std::ofstream(directory / name, std::ios::binary) << text;
}

}  // namespace vardel::testing
