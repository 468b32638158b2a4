#include "compare/command_line.h"

#include <gtest/gtest.h>

#include "support/man_page.h"

namespace vardel::compare {
namespace {

TEST(CompareCommandLineTest, EveryOptionIsInTheManPage) {
  EXPECT_EQ(std::vector<std::string>{},
            testing::OptionsMissingFrom(CompareOptionRules(), testing::ManPage("vardel-compare")));
}

}  // namespace
}  // namespace vardel::compare
