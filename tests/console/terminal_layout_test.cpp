#include "console/terminal_layout.h"

#include <gtest/gtest.h>

namespace vardel {
namespace {

TEST(TerminalLayoutTest, NoticeIsBrokenAtBlanksToFitTheWidth) {
  EXPECT_EQ(TooSmallNotice(200, 10),
            std::vector<std::string>{"Vardel needs a terminal of at least 80 columns and 25 rows; "
                                     "this one has 200 x 10. Enlarge it to go on."});
  for (int columns : {79, 40, 12, 5}) {
    SCOPED_TRACE(columns);
    std::string joined;
    for (const std::string& line : TooSmallNotice(columns, 3)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns));
      EXPECT_FALSE(line.empty());
      joined += line.back() == ' ' ? line : line + " ";
    }
    if (columns >= 12) {
      EXPECT_EQ(joined,
                "Vardel needs a terminal of at least 80 columns and 25 rows; this one has " +
                    std::to_string(columns) + " x 3. Enlarge it to go on. ");
    }
  }
}

TEST(TerminalLayoutTest, ScreenTextEndsWithTheLastRowThatHoldsText) {
  Screen screen;
  screen.MoveCursor(3, 5);
  screen.Write("text  ");
  screen.MoveCursor(12, 80);
  screen.Write("x");
  screen.MoveCursor(20, 1);  // the cursor below the text adds no rows
  std::vector<std::string> rows = ScreenTextRows(screen);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[2], "    text");
  EXPECT_EQ(rows[11], std::string(79, ' ') + "x");
  EXPECT_TRUE(ScreenTextRows(Screen{}).empty());
}

}  // namespace
}  // namespace vardel
