#include "run/progress_line.h"

#include <gtest/gtest.h>

namespace vardel::run {
namespace {

// The line stays within the terminal's width, one column short of it so
// that no terminal wraps it, and keeps what matters most.
TEST(ProgressLineTest, TheLineFitsTheTerminal) {
  const struct {
    std::size_t columns;
    const char* text;
  } cases[] = {
      {0, "1200 of 100000 members, 600 a second, 165 s left"},
      {80, "1200 of 100000 members, 600 a second, 165 s left"},
      {40, "1200/100000, 165 s left"},
      {20, "1200/100000"},
      {8, "1200/10"},
      {1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, ProgressLine::Text(1200, 100000, 2.0, c.columns)) << c.columns;
  }
  EXPECT_EQ("0 of 5 members", ProgressLine::Text(0, 5, 0, 80));
}

}  // namespace
}  // namespace vardel::run
