#include "dialogue/run_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// Standard error written into a file while the object lives.
class CapturedErrors {
 public:
  CapturedErrors() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    std::FILE* file = std::fopen((directory_.path() / "errors").c_str(), "w");
    dup2(fileno(file), STDERR_FILENO);
    std::fclose(file);
  }
  ~CapturedErrors() { Release(); }
  std::string Release() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    return directory_.Read("errors");
  }

 private:
  testing::TempDirectory directory_;
  int saved_ = -1;
};

// Every way out of the run: its status, and the lines held for standard error
// until the terminal is given back (none of them written before).
TEST(RunEndTest, EveryWayOutHoldsItsMessagesAndTellsOfDataLostAtTheClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string lost = "vardel: /dev/full: not all data could be written: Disk full";
  const struct {
    const char* name;
    std::function<void()> end;
    bool fullFile;
    int status;
    std::vector<std::string> messages;
  } cases[] = {
      {"normal end", [] {}, false, 0, {}},
      {"normal end, data lost", [] { throw ProgramExit{0}; }, true, 1, {lost}},
      {"break, data lost", [] { throw BreakRequest{}; }, true, 1, {lost}},
      {"SIGTERM, data lost", [] { throw TerminationRequest{SIGTERM}; }, true, 143, {lost}},
      {"untrapped, data lost", [] { RaiseError(kDivisionByZero); }, true, 255, {lost}},
      {"end of input",
       [] { throw InputEnded{}; },
       false,
       1,
       {"vardel: the input ended while the program waited for an answer"}},
      {"internal fault, data lost",
       [] { throw std::logic_error("no such state"); },
       true,
       255,
       {"vardel: internal error: no such state", lost}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPendingSignals();
    testing::ScriptedBackend backend;
    Console console(backend);
    ChannelTable channels;
    if (c.fullFile) {
      channels.OpenChannel("/dev/full", 5, OpenMode::kAppend);
      channels.WriteLine(5, "lines still in the buffer");
    }
    CapturedErrors errors;
    RunOutcome outcome = RunToEnd(console, backend, channels, c.end);
    EXPECT_EQ("", errors.Release());
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(c.messages, outcome.heldMessages);
    EXPECT_FALSE(channels.IsOpen(5));
  }
}

}  // namespace
}  // namespace vardel
