// vardel-import --check adds the traps of a limb to those of the reader: the
// same file checks with and without them, and only the data's are added.
#include "import/limb_traps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "records/vardel_reading.h"
#include "support/temp_directory.h"

namespace vardel::import {
namespace {

TEST(LimbTrapsTest, EachTrapOfTheLimbAtItsLine) {
  const struct {
    std::string bytes;
    const char* trap;  // "line: the start of what is said"
  } cases[] = {
      // A logger's clock put forward an hour in the limb.
      {"0,3\r\n1,2.9\r\n2,2.8\r\n3602,2.7\r\n3603,2.6\r\n0,0\r\n",
       "4: a step of 3600 s from line 3, where the rows come every 1 s: the clock jumped an hour"},
      {"0,3\r\n5,1\r\n10,0.6\r\n15,1.2\r\n20,0.5\r\n0,0\r\n",
       "4: the limb rises again by 0.6 m (20 % of the peak), from 0.6 m at line 3: another "
       "surge in the record?"},
  };
  testing::TempDirectory directory;
  for (const auto& c : cases) {
    directory.Write("station.dat", c.bytes);
    const std::string name = (directory.path() / "station.dat").string();
    std::vector<std::string> shown;
    for (const Trap& trap : CheckStationFile(name, LimbChecks()).traps) {
      shown.push_back(std::to_string(trap.line) + ": " + trap.what);
      EXPECT_FALSE(trap.misread) << trap.what;  // the data's, not the reader's
    }
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const std::string& trap) { return trap.starts_with(c.trap); }))
        << c.trap << "\nin:\n"
        << ::testing::PrintToString(shown);
    EXPECT_TRUE(CheckStationFile(name).traps.empty()) << c.trap;
  }
}

}  // namespace
}  // namespace vardel::import
