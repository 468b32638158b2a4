// The hydrograph and corrected-data line against the C library's fixed format on the
// same values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "textio/number_template.h"

namespace vardel {
namespace {

struct Pair {
  float a;
  float b;
};

// Times in seconds and heights in metres as the files hold them, a few negative,
// a few too wide for their fields.
const std::vector<Pair>& LineValues() {
  static const std::vector<Pair> kValues = [] {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> time(-50.0f, 20000.0f);
    std::uniform_real_distribution<float> height(0.0f, 12.0f);
    std::vector<Pair> values;
    for (int i = 0; i < 4096; ++i) {
      values.push_back({time(random), height(random)});
    }
    values[7] = {123456.7f, -0.0004f};
    values[100] = {1e10f, 9999.9996f};
    return values;
  }();
  return kValues;
}

void BM_FormatWithTemplate(benchmark::State& state) {
  const std::vector<Pair>& values = LineValues();
  std::size_t i = 0;
  for (auto _ : state) {
    const Pair& pair = values[i++ % values.size()];
    std::string line = FormatWithTemplate("#####.### ####.###", {pair.a, pair.b});
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_FormatWithTemplate);

void BM_Snprintf(benchmark::State& state) {
  const std::vector<Pair>& values = LineValues();
  std::size_t i = 0;
  for (auto _ : state) {
    const Pair& pair = values[i++ % values.size()];
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%9.3f %8.3f", pair.a, pair.b);
    std::string line(text, static_cast<std::size_t>(length));
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_Snprintf);

}  // namespace
}  // namespace vardel
