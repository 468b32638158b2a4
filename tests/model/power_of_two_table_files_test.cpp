// The model's tables of powers of two are kept in the tree, so that they can
// be read and the build needs no generator: they must be what the generator
// writes today.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "support/temp_directory.h"

namespace vardel {
namespace {

// The number of the first line where two texts differ; 0 when they are the same.
int FirstDifferentLine(const std::string& kept, const std::string& written) {
  if (kept == written) return 0;
  const auto [k, w] = std::mismatch(kept.begin(), kept.end(), written.begin(), written.end());
  return 1 + static_cast<int>(std::count(kept.begin(), k, '\n'));
}

TEST(PowerOfTwoTableFilesTest, TheTablesInTheTreeAreWhatTheGeneratorWrites) {
  testing::TempDirectory directory;
  const std::filesystem::path points = directory.path() / "points.inc";
  const std::filesystem::path buckets = directory.path() / "buckets.inc";
  const std::string command =
      std::string(VARDEL_POWER_OF_TWO_TABLE_TOOL) + " " + points.string() + " " + buckets.string();
  ASSERT_EQ(0, system(command.c_str()));
  const std::filesystem::path kept = std::filesystem::path(VARDEL_SOURCE_DIR) / "src" / "model";
  for (const auto& [name, written] : {std::pair{"power_of_two_points.inc", points},
                                      std::pair{"power_of_two_buckets.inc", buckets}}) {
    EXPECT_EQ(0, FirstDifferentLine(testing::ReadFile(kept / name), testing::ReadFile(written)))
        << name << " differs from what the generator writes at this line";
  }
}

}  // namespace
}  // namespace vardel
