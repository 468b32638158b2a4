// vardel-compare writing to a real terminal: colours as its terminfo entry
// offers them, none with NO_COLOR, glyphs as the locale's character set allows.
#include <gtest/gtest.h>

#include "support/temp_directory.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

TEST(CompareTerminalTest, ColoursAndGlyphsFollowTheTerminalAndTheLocale) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDirectory directory;
  directory.Write("curve.txt",
                  "  120.000    0.500\r\n   60.000    1.000\r\n   10.000    2.000\r\n");
  directory.Write("other.txt", "   90.000    0.400\r\n    5.000    2.200\r\n");
  directory.Write("rec.dat", "10,1.9\r\n40,1.3\r\n70,0.9\r\n");
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    bool colours;
    bool utf8;
  } cases[] = {
      {"colour terminal", {{"TERM", "xterm-256color"}}, true, true},
      {"NO_COLOR", {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, false, true},
      {"empty NO_COLOR", {{"TERM", "xterm-256color"}, {"NO_COLOR", ""}}, true, true},
      {"terminal without colours", {{"TERM", "dumb"}}, false, true},
      {"C locale", {{"TERM", "xterm-256color"}, {"LC_ALL", "C"}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxOptions options;
    options.Command(std::string(VARDEL_COMPARE_BINARY) + " -r rec.dat curve.txt other.txt")
        .WorkingDirectory(directory.path());
    for (const auto& [name, value] : c.environment) options.Environment(name, value);
    TmuxSession tmux(options);
    ASSERT_EQ(0, tmux.WaitForExit());
    const std::string output = tmux.RawOutput();
    EXPECT_NE(std::string::npos, output.find("Time from inception (s)")) << output;
    EXPECT_EQ(c.colours, output.find("\x1b[36m") != std::string::npos) << output;  // cyan: curve 1
    EXPECT_EQ(c.colours, output.find("\x1b[33m") != std::string::npos)
        << output;  // yellow: curve 2
    EXPECT_EQ(c.utf8, output.find("\xe2\x96\x80") != std::string::npos) << output;  // upper half
  }
}

}  // namespace
}  // namespace vardel::testing
