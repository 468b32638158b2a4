#include "uncertainty/sobol_indices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "uncertainty/error_model.h"

namespace vardel::uncertainty {
namespace {

// The outputs of a model at every run of a design, its inputs drawn from
// their errors around the nominal values at the runs' unit points.
template <typename Model>
std::vector<double> Outputs(const SaltelliDesign& design, const std::vector<ErrorModel>& errors,
                            const std::vector<double>& nominal, Model model) {
  std::vector<double> unit(design.inputs()), inputs(design.inputs()), outputs;
  for (std::size_t run = 0; run < design.Runs(); ++run) {
    design.UnitPoint(run, unit);
    for (std::size_t i = 0; i < unit.size(); ++i)
      inputs[i] = InputAt(errors[i], nominal[i], unit[i]);
    outputs.push_back(model(inputs));
  }
  return outputs;
}

TEST(SaltelliDesignTest, RunsOfEachRow) {
  const SaltelliDesign design(4, 3, 7);
  EXPECT_EQ(20u, design.Runs());
  for (std::size_t row = 0; row < 4; ++row) {
    std::vector<double> a(3), b(3), ab(3);
    const std::size_t first = row * 5;
    design.UnitPoint(first, a);
    design.UnitPoint(first + 1, b);
    EXPECT_EQ(row, design.RunOf(first + 1).row);
    EXPECT_EQ(SaltelliRun::Matrix::kB, design.RunOf(first + 1).matrix);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_GT(a[i], 0);
      EXPECT_LT(a[i], 1);
      EXPECT_NE(a[i], b[i]);
      design.UnitPoint(first + 2 + i, ab);
      EXPECT_EQ(SaltelliRun::Matrix::kAB, design.RunOf(first + 2 + i).matrix);
      EXPECT_EQ(i, design.RunOf(first + 2 + i).input);
      for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(k == i ? b[k] : a[k], ab[k]) << row << i << k;
    }
  }
  EXPECT_THROW(design.RunOf(20), std::invalid_argument);
  EXPECT_THROW(SaltelliDesign(1, 3, 7), std::invalid_argument);
  EXPECT_THROW(SaltelliDesign(4, 0, 7), std::invalid_argument);
  EXPECT_THROW(SaltelliDesign(4, SaltelliDesign::kMaxInputs + 1, 7), std::invalid_argument);
}

// The Ishigami function, f = sin x1 + a sin^2 x2 + b x3^4 sin x1 with a = 7,
// b = 0.1 and every x uniform on [-pi, pi], whose indices are known in closed
// form: V1 = (1 + b pi^4 / 5)^2 / 2, V2 = a^2 / 8, V13 = 8 b^2 pi^8 / 225 and
// V = V1 + V2 + V13 (S1 = 0.314, 0.442, 0; ST = 0.558, 0.442, 0.244).
TEST(SobolIndicesTest, IshigamiFunction) {
  constexpr double a = 7, b = 0.1, pi = std::numbers::pi;
  const double pi4 = std::pow(pi, 4), pi8 = std::pow(pi, 8);
  const double v1 = std::pow(1 + b * pi4 / 5, 2) / 2, v2 = a * a / 8, v13 = 8 * b * b * pi8 / 225;
  const double v = v1 + v2 + v13;
  const double first[] = {v1 / v, v2 / v, 0}, total[] = {(v1 + v13) / v, v2 / v, v13 / v};
  const double quoted[2][3] = {{0.314, 0.442, 0.000}, {0.558, 0.442, 0.244}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(quoted[0][i], first[i], 5e-4);
    EXPECT_NEAR(quoted[1][i], total[i], 5e-4);
  }

  constexpr double kAcceptance = 0.02;  // at 2^14 base samples
  const SaltelliDesign design(1 << 14, 3, 20260711);
  const std::vector<ErrorModel> uniform(3, {ErrorShape::kUniform, pi, false});
  const std::vector<double> outputs =
      Outputs(design, uniform, {0, 0, 0}, [&](const std::vector<double>& x) {
        return std::sin(x[0]) + a * std::pow(std::sin(x[1]), 2) +
               b * std::pow(x[2], 4) * std::sin(x[0]);
      });
  const SobolIndices indices = EstimateSobolIndices(design, outputs, {200, 0.95, 1});
  EXPECT_NEAR(v, indices.variance, 0.02 * v);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "x" << i + 1);
    const IndexEstimate& s = indices.firstOrder[i];
    const IndexEstimate& st = indices.total[i];
    EXPECT_NEAR(first[i], s.value, kAcceptance);
    EXPECT_NEAR(total[i], st.value, kAcceptance);
    // What the quasi-random sampling gives: pseudo-random points of the same
    // count miss by up to 0.03.
    EXPECT_NEAR(first[i], s.value, 0.005);
    EXPECT_NEAR(total[i], st.value, 0.005);
    // The bootstrap's intervals hold their estimates and reach to about the truth.
    for (const IndexEstimate* index : {&s, &st}) {
      EXPECT_LT(index->confidence.low, index->value);
      EXPECT_GT(index->confidence.high, index->value);
      EXPECT_LT(index->confidence.high - index->confidence.low, 0.08);
    }
    EXPECT_LT(s.confidence.low - 0.02, first[i]);
    EXPECT_GT(s.confidence.high + 0.02, first[i]);
    EXPECT_LT(st.confidence.low - 0.02, total[i]);
    EXPECT_GT(st.confidence.high + 0.02, total[i]);
  }
}

// y = x1 + 2 x2 with x1, x2 normal of sd 1 and a third input that does not
// matter: S = ST = 1/5, 4/5 and 0, the third exactly 0.
TEST(SobolIndicesTest, AdditiveModelAndAnInputThatDoesNotMatter) {
  const SaltelliDesign design(4096, 3, 3);
  const std::vector<ErrorModel> errors(3, {ErrorShape::kNormal, 1, false});
  const std::vector<double> outputs = Outputs(
      design, errors, {10, 20, 30}, [](const std::vector<double>& x) { return x[0] + 2 * x[1]; });
  const SobolIndices indices = EstimateSobolIndices(design, outputs, {100, 0.9, 2});
  const double expected[] = {0.2, 0.8, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(expected[i], indices.firstOrder[i].value, 0.03) << i;
    EXPECT_NEAR(expected[i], indices.total[i].value, 0.03) << i;
  }
  EXPECT_EQ(0, indices.total[2].value);
  EXPECT_EQ(0, indices.total[2].confidence.high);
}

TEST(SobolIndicesTest, AnOutputThatDoesNotVaryHasNoIndices) {
  const SaltelliDesign design(8, 2, 1);
  const SobolIndices indices =
      EstimateSobolIndices(design, std::vector<double>(design.Runs(), 0.3), {10, 0.95, 1});
  EXPECT_EQ(0, indices.variance);
  for (const auto& estimates : {indices.firstOrder, indices.total}) {
    for (const IndexEstimate& estimate : estimates) {
      EXPECT_EQ(0, estimate.value);
      EXPECT_EQ(0, estimate.confidence.low);
      EXPECT_EQ(0, estimate.confidence.high);
    }
  }
}

TEST(SobolIndicesTest, RefusesOutputsThatDoNotFitTheDesign) {
  const SaltelliDesign design(8, 2, 1);
  std::vector<double> outputs(design.Runs(), 1.0);
  EXPECT_THROW(EstimateSobolIndices(design, std::vector<double>(5, 1.0), {}),
               std::invalid_argument);
  EXPECT_THROW(EstimateSobolIndices(design, outputs, {0, 0.95, 1}), std::invalid_argument);
  EXPECT_THROW(EstimateSobolIndices(design, outputs, {10, 1.5, 1}), std::invalid_argument);
  outputs[3] = std::nan("");
  EXPECT_THROW(EstimateSobolIndices(design, outputs, {}), std::invalid_argument);
}

// A row whose run failed is left out: the rows that are left give what the
// design of those rows alone would, and a NaN in a row left out is not read.
TEST(SobolIndicesTest, RowsLeftOutAreNotRead) {
  const SaltelliDesign design(512, 2, 5);
  const std::vector<ErrorModel> errors(2, {ErrorShape::kNormal, 1, false});
  std::vector<double> outputs = Outputs(
      design, errors, {0, 0}, [](const std::vector<double>& x) { return x[0] + x[1] * x[1]; });
  std::vector<std::size_t> every(design.base());
  for (std::size_t j = 0; j < every.size(); ++j) every[j] = j;
  const SobolIndices all = EstimateSobolIndices(design, outputs, {50, 0.95, 3});
  const SobolIndices overEvery =
      EstimateSobolIndicesOverRows(design, outputs, every, {50, 0.95, 3});
  EXPECT_EQ(all.variance, overEvery.variance);
  EXPECT_EQ(all.total[1].value, overEvery.total[1].value);
  EXPECT_EQ(all.total[1].confidence.low, overEvery.total[1].confidence.low);

  std::vector<std::size_t> kept;
  for (std::size_t j = 0; j < design.base(); ++j) {
    if (j % 7 != 3) kept.push_back(j);
  }
  for (std::size_t run = 0; run < design.Runs(); ++run) {
    if (design.RunOf(run).row % 7 == 3) outputs[run] = std::nan("");
  }
  const SobolIndices some = EstimateSobolIndicesOverRows(design, outputs, kept, {50, 0.95, 3});
  EXPECT_NEAR(all.total[0].value, some.total[0].value, 0.05);  // 1/3 of x0 + x1^2's variance
  EXPECT_NEAR(1.0 / 3, some.firstOrder[0].value, 0.05);
  kept.push_back(3);
  EXPECT_THROW(EstimateSobolIndicesOverRows(design, outputs, kept, {}), std::invalid_argument);
  const std::size_t one[] = {0};
  EXPECT_THROW(EstimateSobolIndicesOverRows(design, outputs, one, {}), std::invalid_argument);
  const std::size_t beyond[] = {0, 512};
  EXPECT_THROW(EstimateSobolIndicesOverRows(design, outputs, beyond, {}), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
