#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_backend.h"

namespace vardel {
namespace {

using testing::Row;

TEST(ScreenTest, WrapsAtColumn80WithAPendingCursor) {
  Screen screen;
  screen.Write(std::string(80, 'a'));
  EXPECT_TRUE(screen.pending());
  EXPECT_EQ(1, screen.cursorRow());
  EXPECT_EQ(80, screen.cursorColumn());
  // A line end in the pending state moves one row only.
  screen.LineEnd();
  screen.Write("b");
  EXPECT_EQ("b", Row(screen, 2));
  // Without a line end, the 81st character starts the next row.
  screen.Write(std::string(79, 'c') + "de");
  EXPECT_EQ("de", Row(screen, 3));
}

TEST(ScreenTest, LineEndOnRow24ScrollsRows1To24Only) {
  Screen screen;
  screen.MoveCursor(25, 1);
  screen.Write("status");
  for (int row = 1; row <= 24; ++row) {
    screen.MoveCursor(row, 1);
    screen.Write("row " + std::to_string(row));
  }
  screen.SetColours(kReverseColours);
  screen.LineEnd();
  EXPECT_EQ("row 2", Row(screen, 1));
  EXPECT_EQ("row 24", Row(screen, 23));
  EXPECT_EQ("", Row(screen, 24));
  EXPECT_EQ(kReverseColours, screen.cell(24, 1).colours);  // blanked in the current colours
  EXPECT_EQ("status", Row(screen, 25));
  EXPECT_EQ(24, screen.cursorRow());
  EXPECT_EQ(1u, screen.scrollCount());
}

TEST(ScreenTest, ClearBlanksRow25TooInTheCurrentColours) {
  Screen screen;
  screen.MoveCursor(25, 1);
  screen.Write("press any key");
  screen.SetColours(Colours{0, 7});
  screen.Clear();
  EXPECT_EQ("", Row(screen, 25));
  EXPECT_EQ((Colours{0, 7}), screen.cell(25, 80).colours);
  EXPECT_EQ(1, screen.cursorRow());
  EXPECT_EQ(1, screen.cursorColumn());
}

TEST(ScreenTest, CellsKeepTheColoursTheyWereWrittenIn) {
  Screen screen;
  screen.Write("a");
  screen.SetColours(kBlinkingColours);
  screen.Write("b");
  EXPECT_EQ(kNormalColours, screen.cell(1, 1).colours);
  EXPECT_EQ(kBlinkingColours, screen.cell(1, 2).colours);
}

}  // namespace
}  // namespace vardel
