// The model's Power, each step rounded once as defined, against the C
// library's exp2l(e * log2l(b)) on the same arguments: heights, slopes and
// distances as singles, with the exponents K, K + 1, 2 and 0.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/arithmetic.h"
#include "model/power.h"

namespace vardel {
namespace {

// Held as long double, so the library calls below pick their long double overloads.
struct Arguments {
  long double base;
  long double exponent;
};

const std::vector<Arguments>& PowerArguments() {
  // Built once, on the first call, which each benchmark makes before its timed loop; all four then
  // read the same pairs in the same order.
  static const std::vector<Arguments> kArguments = [] {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> binade(-10.0f, 14.0f);
    std::uniform_real_distribution<float> k(0.2f, 2.0f);
    std::vector<Arguments> arguments;
    for (int i = 0; i < 4096; ++i) {
      // A uniform power of two spreads the bases evenly over the binades from about 0.001 to
      // 16384, all positive, so every logarithm is defined.
      const long double base = static_cast<float>(std::exp2(binade(random)));
      // Both draws happen on every pass, even when unused, so adding or dropping one changes all
      // later pairs.
      const long double exponents[] = {k(random), k(random) + 1.0L, 2, 0.5L};
      // The exponent kinds take turns: i = 5 gives 5 % 4 = 1, the draw plus one.
      arguments.push_back({base, exponents[i % 4]});
    }
    return arguments;
  }();
  return kArguments;
}

void BM_Power(benchmark::State& state) {
  const std::vector<Arguments>& arguments = PowerArguments();
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps from 4095 to 0; its small cost falls on both sides of the comparison.
    const Arguments& a = arguments[i++ % arguments.size()];
    benchmark::DoNotOptimize(Power(a.base, a.exponent));
  }
}
BENCHMARK(BM_Power);

void BM_LibraryPower(benchmark::State& state) {
  const std::vector<Arguments>& arguments = PowerArguments();
  std::size_t i = 0;
  for (auto _ : state) {
    const Arguments& a = arguments[i++ % arguments.size()];
    benchmark::DoNotOptimize(std::exp2(a.exponent * std::log2(a.base)));
  }
}
BENCHMARK(BM_LibraryPower);

void BM_NaturalLog(benchmark::State& state) {
  const std::vector<Arguments>& arguments = PowerArguments();
  std::size_t i = 0;
  for (auto _ : state) {
    // Only the base is read here.
    benchmark::DoNotOptimize(NaturalLog(arguments[i++ % arguments.size()].base));
  }
}
BENCHMARK(BM_NaturalLog);

void BM_LibraryNaturalLog(benchmark::State& state) {
  const std::vector<Arguments>& arguments = PowerArguments();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::log(arguments[i++ % arguments.size()].base));
  }
}
BENCHMARK(BM_LibraryNaturalLog);

}  // namespace
}  // namespace vardel
