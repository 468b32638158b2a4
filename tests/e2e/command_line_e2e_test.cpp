// The built program's arguments, and standard output that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vardel::testing {
namespace {

struct ShellRun {
  std::string errors;  // standard error
  int status = -1;
};

// Runs `sh -c script` with the program as $0; the script decides where the
// program's output goes, and its standard error comes back.
ShellRun RunShell(const std::string& script) {
  std::string command = "sh -c '" + script + "' " + VARDEL_BINARY;
  FILE* pipe = popen(command.c_str(), "r");
  ShellRun run;
  if (pipe == nullptr) return run;
  char buffer[512];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.errors.append(buffer, got);
  }
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

constexpr const char* kTryHelp = "Try 'vardel --help' for more information.\n";

struct UsageCase {
  const char* arguments;
  std::string message;  // the first line on standard error; "" for none
  int status;
};

TEST(CommandLineTest, OptionsAreReadAsGnuProgramsReadThem) {
  const UsageCase cases[] = {
      {"--frobnicate", "vardel: unrecognized option '--frobnicate'\n", 2},
      {"--frob=1", "vardel: unrecognized option '--frob=1'\n", 2},
      {"-x", "vardel: invalid option -- 'x'\n", 2},
      {"-", "vardel: extra operand '-'\n", 2},
      {"data.txt", "vardel: extra operand 'data.txt'\n", 2},
      {"-- --help", "vardel: extra operand '--help'\n", 2},
      {"--help=foo", "vardel: option '--help' doesn't allow an argument\n", 2},
      {"--=1", "vardel: option '--=1' is ambiguous; possibilities: '--help' '--version'\n", 2},
      {"--frobnicate --help", "vardel: unrecognized option '--frobnicate'\n", 2},
      // Unique abbreviations are the options; the first option decides.
      {"--he", "", 0},
      {"--v", "", 0},
      {"--help --frobnicate", "", 0},
      {"data.txt --version", "", 0},
  };
  for (const UsageCase& usage : cases) {
    SCOPED_TRACE(usage.arguments);
    ShellRun run =
        RunShell(std::string("\"$0\" ") + usage.arguments + " 2>&1 >/dev/null </dev/null");
    EXPECT_EQ(usage.status, run.status);
    EXPECT_EQ(usage.message.empty() ? "" : usage.message + kTryHelp, run.errors);
  }
}

TEST(CommandLineTest, OutputThatCannotBeWrittenIsAnErrorWithAMessage) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"\"$0\" --help 2>&1 >/dev/full", "vardel: write error: No space left on device\n"},
      {"\"$0\" --version 2>&1 >&-", "vardel: write error: Bad file descriptor\n"},
      // A whole piped run (own-parameter mode to the end screen): its files
      // are written, its transcript is lost.
      {"printf \"\\n\\n2\\n0.1\\n0.5\\n10\\n2\\nn\\nn\\n\" | \"$0\" 2>&1 >/dev/full",
       "vardel: write error: No space left on device\n"},
  };
  for (const auto& output : cases) {
    SCOPED_TRACE(output.script);
    ShellRun run = RunShell(output.script);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(output.message, run.errors);
  }
}

}  // namespace
}  // namespace vardel::testing
