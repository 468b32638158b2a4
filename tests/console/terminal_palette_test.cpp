#include "console/terminal_palette.h"

#include <gtest/gtest.h>

namespace vardel {
namespace {

constexpr TerminalColourSupport kNoColours{false, 0, false};
constexpr TerminalColourSupport kManyColours{true, 256, true};
constexpr TerminalColourSupport kEightColours{true, 8, true};
constexpr TerminalColourSupport kFixedColours{true, 8, false};

TEST(TerminalPaletteTest, TheProgramsThreePairs) {
  const struct {
    const char* name;
    Colours colours;
    TerminalColourSupport support;
    CellLook look;
  } cases[] = {
      {"normal", kNormalColours, kManyColours, {-1, -1, false, false, false}},
      {"normal, fixed colours", kNormalColours, kFixedColours, {7, 0, false, false, false}},
      {"normal, no colours", kNormalColours, kNoColours, {-1, -1, false, false, false}},
      {"reverse", kReverseColours, kManyColours, {-1, -1, false, false, true}},
      {"reverse, fixed colours", kReverseColours, kFixedColours, {7, 0, false, false, true}},
      {"reverse, no colours", kReverseColours, kNoColours, {-1, -1, false, false, true}},
      {"blinking", kBlinkingColours, kManyColours, {15, -1, false, true, false}},
      {"blinking, 8 colours", kBlinkingColours, kEightColours, {7, -1, true, true, false}},
      {"blinking, no colours", kBlinkingColours, kNoColours, {-1, -1, true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookOf(c.colours, c.support), c.look);
  }
}

TEST(TerminalPaletteTest, PcColoursAreRenumberedForCurses) {
  // PC blue (1) is curses' 4, PC brown (6) curses' 3; bright blue is 12.
  EXPECT_EQ(LookOf({1, 0}, kManyColours), (CellLook{4, -1, false, false, false}));
  EXPECT_EQ(LookOf({9, 0}, kManyColours), (CellLook{12, -1, false, false, false}));
  EXPECT_EQ(LookOf({9, 0}, kEightColours), (CellLook{4, -1, true, false, false}));
  // Yellow text on blue: painted reversed, blue ink on yellow paper.
  EXPECT_EQ(LookOf({14, 1}, kManyColours), (CellLook{4, 11, false, false, true}));
}

}  // namespace
}  // namespace vardel
