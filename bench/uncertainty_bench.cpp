// What an uncertainty study adds to each member and to its end. A member
// draws its inputs and resamples its record; the baseline, measured in the
// same run, is one two-station derivation of the model, of which a
// calibration runs one per pass. The end of a study sorts the members'
// results and bands their hydrographs; the indices of Ishigami's function at
// 2^14 base samples show the cost of the sensitivity's estimates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/model_state.h"
#include "model/two_stations.h"
#include "uncertainty/block_bootstrap.h"
#include "uncertainty/error_model.h"
#include "uncertainty/hydrograph_band.h"
#include "uncertainty/quantiles.h"
#include "uncertainty/sobol_indices.h"

namespace vardel {
namespace {

using Clock = std::chrono::steady_clock;
using namespace uncertainty;

// The README's example: five measured inputs and a record of 40 points.
constexpr double kNominal[] = {0.2, 450, 6.7, 3.12, 1.93};
const ErrorModel kErrors[] = {{ErrorShape::kNormal, 0.005, false},
                              {ErrorShape::kNormal, 2, false},
                              {ErrorShape::kNormal, 0.015, true},
                              {ErrorShape::kNormal, 0.03, true},
                              {ErrorShape::kNormal, 0.03, true}};

std::vector<double> FallingLimb(double scatter) {
  std::vector<double> heights;
  for (int k = 0; k < 40; ++k)
    heights.push_back(3.12 * std::pow(1 + k / 10.0, -1.6) + scatter * (k % 3 - 1));
  return heights;
}

double MemberDraws(std::uint64_t member, const std::vector<double>& observed,
                   const std::vector<double>& fitted) {
  RandomStream inputs(1, member, StreamPurpose::kMemberInputs);
  double sum = 0;
  for (std::size_t i = 0; i < std::size(kNominal); ++i)
    sum += DrawInput(kErrors[i], kNominal[i], inputs);
  RandomStream record(1, member, StreamPurpose::kMemberRecord);
  return sum + ResampleAboutFit(observed, fitted, 5, record)[7];
}

double Derivation(float K) {
  ModelState m;
  m.D = 450.0f;
  m.S = 0.2f;
  m.h1 = 3.12f;
  m.h2 = 1.93f;
  m.U = 6.7f;
  m.K = K;
  ComputeTwoStationParameters(m);
  return m.t.value();
}

void BM_MemberDrawsAgainstDerivation(benchmark::State& state) {
  const std::vector<double> observed = FallingLimb(0.02), fitted = FallingLimb(0);
  constexpr int kMembers = 1000;
  double drawsSeconds = 0, derivationSeconds = 0;
  std::uint64_t member = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kMembers; ++i)
      benchmark::DoNotOptimize(MemberDraws(member++, observed, fitted));
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < kMembers; ++i)
      benchmark::DoNotOptimize(Derivation(0.58f + 1e-5f * static_cast<float>(i)));
    const Clock::time_point end = Clock::now();
    drawsSeconds += std::chrono::duration<double>(middle - start).count();
    derivationSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  state.counters["ratio_to_derivation"] = drawsSeconds / derivationSeconds;
}
// The time of an iteration is that of the draws of 1,000 members.
BENCHMARK(BM_MemberDrawsAgainstDerivation)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SummariseMembers(benchmark::State& state) {
  std::vector<double> values;
  RandomStream stream(2, 0, StreamPurpose::kMemberInputs);
  for (int i = 0; i < state.range(0); ++i) values.push_back(0.58 + 0.02 * stream.Normal());
  const double levels[] = {0.5, 0.9, 0.95};
  for (auto _ : state) benchmark::DoNotOptimize(SummariseMembers(values, levels).median);
}
BENCHMARK(BM_SummariseMembers)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HydrographBand(benchmark::State& state) {
  std::vector<Hydrograph> members(static_cast<std::size_t>(state.range(0)));
  RandomStream stream(3, 0, StreamPurpose::kMemberInputs);
  for (Hydrograph& member : members) {
    const double front = 58 + 3 * stream.Normal(), peak = 3.1 + 0.1 * stream.Normal();
    for (int k = 0; k < 120; ++k) {
      member.time.push_back(front + 2.0 * k);
      member.height.push_back(peak * std::pow(1 + k / 20.0, -1.6));
    }
  }
  const double probabilities[] = {0.5, 0.25, 0.75, 0.05, 0.95, 0.025, 0.975};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PointwiseQuantiles(members, BandGrid(members, 120, probabilities), probabilities).height);
  }
}
BENCHMARK(BM_HydrographBand)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_IshigamiIndices(benchmark::State& state) {
  const SaltelliDesign design(1 << 14, 3, 20260711);
  const ErrorModel uniform{ErrorShape::kUniform, std::numbers::pi, false};
  std::vector<double> unit(3), outputs;
  for (std::size_t run = 0; run < design.Runs(); ++run) {
    design.UnitPoint(run, unit);
    const double x1 = InputAt(uniform, 0, unit[0]), x2 = InputAt(uniform, 0, unit[1]);
    const double x3 = InputAt(uniform, 0, unit[2]);
    outputs.push_back(std::sin(x1) + 7 * std::pow(std::sin(x2), 2) +
                      0.1 * std::pow(x3, 4) * std::sin(x1));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(EstimateSobolIndices(design, outputs, {1000, 0.95, 1}).variance);
  }
}
BENCHMARK(BM_IshigamiIndices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
