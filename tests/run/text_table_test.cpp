#include "run/text_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vardel::run {
namespace {

TEST(TableNumberTest, FourSignificantDigitsInFixedNotation) {
  const std::pair<double, const char*> cases[] = {
      {0.58190125, "0.5819"},    {17.482, "17.48"},
      {1150.4, "1150"},          {12345.6, "12346"},
      {-0.0012346, "-0.001235"}, {0, "0"},
      {-0.00001, "-0.00001000"}, {1e-12, "0.0000000000"},
      {-1e-12, "0.0000000000"},  {NAN, "n/a"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(text, TableNumber(value)) << value;
}

// Columns of a group stay together: a group that would pass 80 columns
// starts a block of its own, under the names again.
TEST(TextTableTest, GroupsWrapTogether) {
  const std::vector<std::string> names = {"K", "lead time at station B (s)"};
  std::vector<TextColumn> columns = {{"median", {"0.5819", "69.3"}, 0}};
  for (int group = 1; group <= 3; ++group) {
    columns.push_back({std::string(12, 'x'), {"1", "2"}, group});
    columns.push_back({"to", {"3", "4"}, group});
  }
  EXPECT_EQ(
      "result                      median  xxxxxxxxxxxx  to  xxxxxxxxxxxx  to\n"
      "K                           0.5819             1   3             1   3\n"
      "lead time at station B (s)    69.3             2   4             2   4\n"
      "\n"
      "result                      xxxxxxxxxxxx  to\n"
      "K                                      1   3\n"
      "lead time at station B (s)             2   4\n",
      TextTable("result", names, columns));
}

TEST(WrappedTest, LinesOfEightyColumnsBrokenAtBlanks) {
  const std::string words = "  12 members: " + std::string(70, 'a') + " " + std::string(20, 'b') +
                            " c " + std::string(90, 'd');
  EXPECT_EQ("  12 members:\n    " + std::string(70, 'a') + "\n    " + std::string(20, 'b') +
                " c\n    " + std::string(90, 'd') + "\n",
            Wrapped(words, 4));
  EXPECT_EQ("short\n", Wrapped("short"));
}

}  // namespace
}  // namespace vardel::run
