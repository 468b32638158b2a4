#include "import/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/man_page.h"

namespace vardel::import {
namespace {

ImportCommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "vardel-import");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

ImportOptions Options(const std::vector<std::string>& arguments) {
  ImportCommandLine parsed = Parse(arguments);
  if (const auto* error = std::get_if<cli::UsageError>(&parsed)) ADD_FAILURE() << error->message;
  return std::get_if<ImportOptions>(&parsed) ? std::get<ImportOptions>(parsed) : ImportOptions{};
}

TEST(ImportCommandLineTest, OptionsOfALoggerFileOnceForBothTwiceForEach) {
  const ImportOptions options = Options({"a.csv", "b.csv", "--distance", "450", "-o", "a.dat", "-O",
                                         "b.dat", "--bed", "0.52", "--bed", "0.61", "--unit", "cm",
                                         "--decimal-comma", "--delimiter", ";", "--surge", "2"});
  ASSERT_EQ(2u, options.stations.size());
  EXPECT_EQ("a.csv", options.stations[0].file);
  EXPECT_EQ("b.csv", options.stations[1].file);
  EXPECT_EQ(0.52, options.stations[0].bed);
  EXPECT_EQ(0.61, options.stations[1].bed);
  for (const StationOptions& station : options.stations) {
    EXPECT_EQ(HeightUnit::kCentimetre, station.read.unit);
    EXPECT_TRUE(station.read.decimalComma);
    EXPECT_EQ(';', station.read.delimiter);
    EXPECT_EQ(2u, station.surge);
  }
  EXPECT_EQ(450, options.distance);
  const ImportOptions stationB =
      Options({"a.csv", "--station-b", "b.csv", "--distance=450", "-oa.dat", "-O", "b.dat"});
  ASSERT_EQ(2u, stationB.stations.size());
  EXPECT_EQ("b.csv", stationB.stations[1].file);
}

TEST(ImportCommandLineTest, DefaultsAndModes) {
  const ImportOptions single = Options({"a.csv", "-o", "a.dat"});
  EXPECT_EQ(ImportOptions::Mode::kImport, single.mode);
  EXPECT_EQ(100u, single.points);
  EXPECT_EQ(2, single.decimals);
  EXPECT_EQ(0.0, single.smoothSeconds);
  EXPECT_FALSE(single.force);
  EXPECT_EQ(ImportOptions::Mode::kListSurges, Options({"--list-surges", "a.csv"}).mode);
  const ImportOptions check = Options({"--check", "a.dat", "b.dat"});
  EXPECT_EQ(ImportOptions::Mode::kCheck, check.mode);
  EXPECT_EQ(std::vector<std::string>({"a.dat", "b.dat"}), check.checked);
}

TEST(ImportCommandLineTest, UsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "no input file given"},
      {{"a.csv"}, "no station file given: -o FILE"},
      {{"a.csv", "b.csv", "-o", "a.dat"}, "no station file for station B given: -O FILE"},
      {{"a.csv", "b.csv", "-o", "a", "-O", "b"}, "two stations need --distance D"},
      {{"a.csv", "b.csv", "c.csv", "-o", "a"}, "at most two logger files"},
      {{"a.csv", "-o", "a", "--distance", "4"}, "need two logger files"},
      {{"a.csv", "b.csv", "-o", "a", "-O", "b", "--distance", "4", "--slope", "0.2"},
       "--slope and --attempt-k go into the event file: give --event FILE"},
      {{"a.csv", "-o", "a", "--bed", "1", "--bed", "2"}, "--bed given 2 times for 1 logger file"},
      {{"a.csv", "-o", "a", "--bed", "1", "--bed-window", "0/60"},
       "--bed and --bed-window cannot both give the bed of one station"},
      {{"a.csv", "-o", "a", "--points", "101"},
       "invalid value '101' for --points: a whole number from 2 to 100"},
      {{"a.csv", "-o", "a", "--points", "2.5"}, "invalid value '2.5' for --points"},
      {{"a.csv", "-o", "a", "--decimals", "7"}, "invalid value '7' for --decimals"},
      {{"a.csv", "-o", "a", "--unit", "in"}, "invalid value 'in' for --unit: mm, cm, m or ft"},
      {{"a.csv", "-o", "a", "--utc-offset", "1"}, "invalid value '1' for --utc-offset"},
      {{"a.csv", "-o", "a", "--threshold", "0"}, "invalid value '0' for --threshold"},
      {{"a.csv", "-o", "a", "--cut", "-1"}, "invalid value '-1' for --cut"},
      {{"a.csv", "b.csv", "-o", "a", "-O", "b", "--distance", "4", "--event", "e.toml", "--slope",
        "12"},
       "invalid value '12' for --slope: a slope above 0 (a ratio) of the range of a single, and "
       "below 1 (0.12 for 12 %)"},
      {{"a.csv", "-o", "a", "--smooth", "x"}, "invalid value 'x' for --smooth"},
      {{"a.csv", "-o", "a", "--surge", "0"}, "invalid value '0' for --surge"},
      {{"a.csv", "-o", "a", "--delimiter", ":"}, "invalid value ':' for --delimiter"},
      // vardel-run reads these as singles: 0 and infinity.
      {{"a.csv", "b.csv", "-o", "a", "-O", "b", "--distance", "4", "--event", "e.toml", "--slope",
        "1e-50"},
       "invalid value '1e-50' for --slope: a slope above 0 (a ratio) of the range of a single"},
      {{"a.csv", "b.csv", "-o", "a", "-O", "b", "--distance", "4", "--event", "e.toml",
        "--attempt-k", "1e39"},
       "invalid value '1e39' for --attempt-k: a value of K above 0 of the range of a single"},
      {{"a.csv", "b.csv", "-o", "a", "-O", "b", "--distance", "1e39"},
       "invalid value '1e39' for --distance"},
      {{"a.csv", "-o", "a", "--bed-window", "60"}, "invalid value '60' for --bed-window: FROM/TO"},
      {{"--list-surges", "a.csv", "b.csv"}, "--list-surges takes one logger file"},
      {{"--list-surges", "a.csv", "-o", "a"}, "--list-surges writes no file"},
      {{"--check", "a.dat", "--unit", "m"}, "--check takes station files and no other option"},
      {{"--check"}, "no input file given"},
      {{"a.csv", "-o", "a", "--bogus"}, "unrecognized option '--bogus'"},
  };
  for (const auto& c : cases) {
    ImportCommandLine parsed = Parse(c.arguments);
    const auto* error = std::get_if<cli::UsageError>(&parsed);
    ASSERT_NE(nullptr, error) << c.message;
    EXPECT_NE(std::string::npos, error->message.find(c.message))
        << c.message << "\ngot: " << error->message;
  }
}

TEST(ImportCommandLineTest, EveryOptionIsInTheManPage) {
  EXPECT_EQ(std::vector<std::string>{},
            testing::OptionsMissingFrom(ImportOptionRules(), testing::ManPage("vardel-import")));
}

}  // namespace
}  // namespace vardel::import
