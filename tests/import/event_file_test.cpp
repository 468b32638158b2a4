#include "import/event_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vardel::import {
namespace {

EventValues Example() {
  EventValues values;
  values.slope = 0.2;
  values.attemptK = 0.5;
  values.distance = 450;
  values.meanVelocity = 6.7001;
  values.velocitySource = "450 m over 67.164 s";
  values.a = {3.12,
              "peak A",
              "station-a.dat",
              "logger-a.csv",
              "corrected-station-a.dat",
              "hydrograph-a.dat"};
  values.b = {1.93,           "peak B",          "b/station \"b\".dat",
              "logger-b.csv", "corrected-b.dat", "hydrograph-b.dat"};
  return values;
}

TEST(EventFileTest, TheKeysOfVardelRunWithTheirSources) {
  EXPECT_EQ(
      "# A recorded-mode event for vardel-run, written by vardel-import from\n"
      "# logger-a.csv and logger-b.csv.\n"
      "\n"
      "slope = 0.2                        # S, the channel's slope: --slope\n"
      "\n"
      "[stations]\n"
      "distance = 450                     # D (m) from station A down to station B: --distance\n"
      "mean_velocity = 6.700              # U (m/s): 450 m over 67.164 s\n"
      "attempt_k = 0.5                    # the K the calibration starts from: --attempt-k\n"
      "\n"
      "[stations.a]\n"
      "peak_height = 3.12                 # h1 (m): peak A\n"
      "record = \"station-a.dat\"           # written by vardel-import from logger-a.csv\n"
      "corrected = \"corrected-station-a.dat\" # its time-corrected copy, written\n"
      "\n"
      "[stations.b]\n"
      "peak_height = 1.93                 # h2 (m): peak B\n"
      "record = \"b/station \\\"b\\\".dat\"     # written by vardel-import from logger-b.csv\n"
      "corrected = \"corrected-b.dat\"      # its time-corrected copy, written\n"
      "\n"
      "[[hydrograph]]\n"
      "at = \"a\"                           # at station A\n"
      "points = 120                       # points of the theoretical hydrograph\n"
      "file = \"hydrograph-a.dat\"          # written\n"
      "\n"
      "[[hydrograph]]\n"
      "at = \"b\"                           # at station B\n"
      "points = 120                       # points of the theoretical hydrograph\n"
      "file = \"hydrograph-b.dat\"          # written\n",
      EventFileText(Example()));
}

// A velocity of peaks far apart (clocks a year apart) is no "0.000", which
// vardel-run refuses: below a thousandth it is written in full.
TEST(EventFileTest, TheVelocityIsWrittenAboveZero) {
  for (const double velocity : {6.7001, 0.0005, 0.0004, 1.4269e-5}) {
    EventValues values = Example();
    values.meanVelocity = velocity;
    const std::string text = EventFileText(values);
    const std::size_t at = text.find("\nmean_velocity = ");
    ASSERT_NE(std::string::npos, at);
    const double written = std::strtod(text.c_str() + at + 17, nullptr);
    EXPECT_GT(written, 0) << velocity;
    EXPECT_NEAR(velocity, written, std::max(0.0005, velocity * 1e-9)) << velocity;
  }
}

TEST(EventFileTest, WhatNoLoggerGivesStaysACommentedKey) {
  EventValues values = Example();
  values.slope.reset();
  values.attemptK.reset();
  const std::string text = EventFileText(values);
  EXPECT_NE(std::string::npos, text.find("\n# slope = ...  "));
  EXPECT_NE(std::string::npos, text.find("\n# attempt_k = ...  "));
  EXPECT_EQ(std::string::npos, text.find("\nslope ="));
  EXPECT_EQ(std::string::npos, text.find("\nattempt_k ="));
}

TEST(EventFileTest, NamesAreEscapedAndCommentsKeptOnTheirLine) {
  EventValues values = Example();
  values.a.record = "tab\there.dat";
  values.a.loggerFile = "two\nlines.csv";
  const std::string text = EventFileText(values);
  EXPECT_NE(std::string::npos, text.find("record = \"tab\\u0009here.dat\""));
  EXPECT_NE(std::string::npos, text.find("from twolines.csv\n"));
  EXPECT_FALSE(FitsEventFile("caf\xe9.dat"));
  EXPECT_TRUE(FitsEventFile("caf\xc3\xa9.dat"));
}

}  // namespace
}  // namespace vardel::import
