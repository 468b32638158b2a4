#include "model/power_of_two_table.h"

namespace vardel {

// Constants, so that no run spends time on them (see the header).
const PowerOfTwoPoint kPowersOfTwo[kPowerOfTwoSteps + 1] = {
#include "model/power_of_two_points.inc"
};

const std::int16_t kPointOfBucket[kBuckets] = {
#include "model/power_of_two_buckets.inc"
};

}  // namespace vardel
