#include "import/event_file.h"

#include <gtest/gtest.h>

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

TEST(EventFileTest, ClockOfStationAsPeakIsTheTimeOrigin) {
  EventValues values = Example();
  values.peakClockA = "2026-06-12T14:03:00.01+02:00";
  const std::string text = EventFileText(values);
  EXPECT_NE(std::string::npos,
            text.find("\ntime_origin = 2026-06-12T14:03:00.01+02:00 # station A's peak, in "
                      "logger-a.csv's clock\n"
                      "time_origin_at = \"a_peak\"          # the records' time 0\n\n[stations]\n"))
      << text;
}

TEST(EventFileTest, NamesAreEscapedAndCommentsKeptOnTheirLine) {
  EventValues values = Example();
  values.a.record = "tab\there\x1f\x7f\"\\.dat";
  values.a.loggerFile = "two\nlines\x7f.csv";
  const std::string text = EventFileText(values);
  EXPECT_NE(std::string::npos, text.find("record = \"tab\\u0009here\\u001f\\u007f\\\"\\\\.dat\""))
      << text;
  EXPECT_NE(std::string::npos, text.find("from twolines.csv\n"));
  EXPECT_FALSE(FitsEventFile("caf\xe9.dat"));
  EXPECT_TRUE(FitsEventFile("caf\xc3\xa9.dat"));
}

}  // namespace
}  // namespace vardel::import
