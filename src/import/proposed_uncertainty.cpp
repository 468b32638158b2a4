#include "import/proposed_uncertainty.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/figure_text.h"
#include "import/robust_statistics.h"

namespace vardel::import {
namespace {

// A time known to within one interval, uniformly: its standard deviation is
// the interval over the root of 12.
const double kUniformDeviation = 1 / std::sqrt(12.0);
// The first rows of the limb whose fall gives its slope at the peak (s).
constexpr double kSlopeSeconds = 2;
// The block of vardel-run's resampling: 1 to 100 pairs.
constexpr std::size_t kLargestBlock = 100;
// The residuals are taken as independent beyond the lag where their
// autocorrelation falls below this.
const double kDecorrelated = std::exp(-1.0);

// The noise of the quiet stretch the bed is the median of, or of the whole
// record where the bed was given.
double QuietNoise(const StationEvent& event) {
  const StationSurges& found = event.found;
  if (found.bed.first + 3 > found.bed.end) return found.noise;
  return NoiseLevel(
      std::vector<double>(found.height.begin() + static_cast<std::ptrdiff_t>(found.bed.first),
                          found.height.begin() + static_cast<std::ptrdiff_t>(found.bed.end)));
}

// How fast the limb falls from its peak (m/s, 0 or more).
double LimbFall(const LoggerRecord& record, const StationEvent& event) {
  const FallingLimb& limb = event.limb;
  std::size_t row = 1;
  while (row + 1 < limb.height.size() &&
         LoggerRecord::SecondsBetween(record.time[limb.peak], record.time[limb.peak + row]) <
             kSlopeSeconds) {
    ++row;
  }
  const double seconds =
      LoggerRecord::SecondsBetween(record.time[limb.peak], record.time[limb.peak + row]);
  return seconds > 0 ? std::max(0.0, (limb.height.front() - limb.height[row]) / seconds) : 0;
}

std::string PeakLine(const char* key, const char* symbol, const LoggerRecord& record,
                     const StationEvent& event) {
  const double noise = QuietNoise(event);
  const double sampling = LimbFall(record, event) * event.found.interval * kUniformDeviation;
  const double deviation = std::sqrt(noise * noise + sampling * sampling);
  return std::string("# \"stations.") + key +
         ".peak_height\" = { sd = " + FigureText("%.3f", deviation) + " }  # " + symbol +
         ": the noise of " + MetresText(noise) + " on the quiet stretch, and the limb's fall of " +
         FigureText("%.3f m/s", LimbFall(record, event)) + " over a front known within " +
         FigureText("%g s", event.found.interval) + " (" + MetresText(sampling) + ")\n";
}

// The lag in pairs beyond which the residuals of station A's pairs about
// their log-log line are no longer alike.
std::size_t ResidualBlock(const StationEvent& event) {
  std::vector<double> x, y;
  for (std::size_t i = 1; i < event.pairTime.size(); ++i) {
    if (event.pairHeight[i] <= 0) continue;
    x.push_back(std::log(static_cast<double>(event.pairTime[i]) / kNanosecondsPerSecond));
    y.push_back(std::log(event.pairHeight[i]));
  }
  const std::size_t n = x.size();
  if (n < 4) return 1;
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < n; ++i) {
    mx += x[i] / static_cast<double>(n);
    my += y[i] / static_cast<double>(n);
  }
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  const double slope = sxx > 0 ? sxy / sxx : 0;
  std::vector<double> residual(n);
  double power = 0;
  for (std::size_t i = 0; i < n; ++i) {
    residual[i] = y[i] - my - slope * (x[i] - mx);
    power += residual[i] * residual[i];
  }
  if (power <= 0) return 1;
  const std::size_t most = std::min(kLargestBlock, n / 2);
  for (std::size_t lag = 1; lag <= most; ++lag) {
    double sum = 0;
    for (std::size_t i = 0; i + lag < n; ++i) sum += residual[i] * residual[i + lag];
    if (sum / power < kDecorrelated) return lag;
  }
  return most;
}

}  // namespace

std::string ProposedUncertainty(const LoggerRecord& a, const StationEvent& atA,
                                const LoggerRecord& b, const StationEvent& atB,
                                const TravelVelocity& velocity) {
  const double travel = std::hypot(atA.found.interval, atB.found.interval) * kUniformDeviation;
  const std::size_t block = ResidualBlock(atA);
  std::string text =
      "\n# An uncertainty study of what vardel-import measured, proposed: remove the\n"
      "# first # of each line that holds a key to run it.\n"
      "# [uncertainty]\n"
      "# members = 1000\n";
  text += PeakLine("a", "h1", a, atA);
  text += PeakLine("b", "h2", b, atB);
  text += R"(# "stations.mean_velocity" = { sd = ")" +
          FigureText("%.2f", 100 * travel / velocity.seconds) +
          " %\" }  # U: the rows' intervals (" + FigureText("%g s", atA.found.interval) + " and " +
          FigureText("%g s", atB.found.interval) + ") over the travel time of " +
          FigureText("%.3f s", velocity.seconds) + "\n";
  text += "# record = { resample = \"block\", block = " + std::to_string(block) +
          " }  # the residuals of station A's pairs about their log-log line stay alike over " +
          std::to_string(block) + (block == 1 ? " pair" : " pairs") + "\n";
  return text;
}

}  // namespace vardel::import
