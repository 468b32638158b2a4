// vardel-compare writing to a real terminal: colours as its terminfo entry
// offers them, none with NO_COLOR, glyphs as the locale's character set allows.
#include <gtest/gtest.h>

#include "support/temp_directory.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

// Runs vardel-compare on the same three small records once per row of a table, each time in a new
// tmux session where only the environment differs. The raw bytes of the session are then searched
// for colour escapes and for a block glyph, so the test sees what the program wrote. Each row says
// what to expect: the escapes of the first two curves, or a null pointer where no colour may
// appear, and whether UTF-8 glyphs are allowed.
TEST(CompareTerminalTest, ColoursAndGlyphsFollowTheTerminalAndTheLocale) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDirectory directory;
  directory.Write("curve.txt",
                  "  120.000    0.500\r\n   60.000    1.000\r\n   10.000    2.000\r\n");
  directory.Write("other.txt", "   90.000    0.400\r\n    5.000    2.200\r\n");
  directory.Write("rec.dat", "10,1.9\r\n40,1.3\r\n70,0.9\r\n");
  // The curves' colours read on a light background too: never yellow.
  const char* const k256[] = {"\x1b[38;5;25m", "\x1b[38;5;166m"};
  const char* const k8[] = {"\x1b[34m", "\x1b[31m"};
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    const char* const* colours;  // of the first two curves; none without colours
    bool utf8;
  } cases[] = {
      {"colour terminal", {{"TERM", "xterm-256color"}}, k256, true},
      {"eight colours", {{"TERM", "xterm"}}, k8, true},
      {"NO_COLOR", {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, nullptr, true},
      {"empty NO_COLOR", {{"TERM", "xterm-256color"}, {"NO_COLOR", ""}}, k256, true},
      {"terminal without colours", {{"TERM", "dumb"}}, nullptr, true},
      {"C locale", {{"TERM", "xterm-256color"}, {"LC_ALL", "C"}}, k256, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxOptions options;
    options.Command(std::string(VARDEL_COMPARE_BINARY) + " -r rec.dat curve.txt other.txt")
        .WorkingDirectory(directory.path());
    for (const auto& [name, value] : c.environment) options.Environment(name, value);
    TmuxSession tmux(options);
    // A fatal check: a run that fails leaves no plot worth searching, and the remaining rows are
    // not tried either.
    ASSERT_EQ(0, tmux.WaitForExit());
    const std::string output = tmux.RawOutput();
    EXPECT_NE(std::string::npos, output.find("Time from inception (s)")) << output;
    for (int curve = 0; curve < 2; ++curve) {
      if (c.colours != nullptr) {
        EXPECT_NE(std::string::npos, output.find(c.colours[curve])) << curve << ": " << output;
      } else {
        // Both palettes' foreground escapes begin with these bytes, "\x1b[34m" as well as
        // "\x1b[38;5;25m", so one search rules out either.
        EXPECT_EQ(std::string::npos, output.find("\x1b[3")) << output;
      }
    }
    for (const char* yellow : {"\x1b[33m", "\x1b[93m", "\x1b[38;5;3m", "\x1b[38;5;11m"}) {
      EXPECT_EQ(std::string::npos, output.find(yellow)) << output;
    }
    // Compared both ways: the three bytes are U+2580 in UTF-8, which must be there in a UTF-8
    // locale and absent in the C locale.
    EXPECT_EQ(c.utf8, output.find("\xe2\x96\x80") != std::string::npos) << output;  // upper half
  }
}

}  // namespace
}  // namespace vardel::testing
