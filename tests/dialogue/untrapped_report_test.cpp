#include "dialogue/untrapped_report.h"

#include <gtest/gtest.h>

#include <regex>

#include "errors/error_codes.h"

namespace vardel {
namespace {

TEST(ReportsTest, ErrorTexts) {
  EXPECT_EQ("File not found", ErrorText(53));
  EXPECT_EQ("Path/File access error", ErrorText(75));
  EXPECT_EQ("Unprintable error", ErrorText(255));
  EXPECT_EQ("Unprintable error", ErrorText(1));
}

BasicError RaiseHere() {
  try {
    RaiseError(kFileNotFound);
  } catch (const BasicError& error) {
    return error;
  }
  return {};
}

BasicError RaiseThere() {
  try {
    RaiseError(kFileNotFound);
  } catch (const BasicError& error) {
    return error;
  }
  return {};
}

TEST(ReportsTest, UntrappedReportNamesTheModuleAndAStableAddress) {
  std::string text = UntrappedErrorText(RaiseHere());
  EXPECT_TRUE(std::regex_match(
      text, std::regex("File not found in line No line number in module Vardel   at address "
                       "[0-9A-F]{4}:[0-9A-F]{4}")))
      << text;
  EXPECT_EQ(text, UntrappedErrorText(RaiseHere()));
  EXPECT_NE(text, UntrappedErrorText(RaiseThere()));
}

}  // namespace
}  // namespace vardel
