#include "model/hydrograph_generator.h"

#include "model/hydrograph_point.h"
#include "model/hydrograph_table.h"
#include "model/model_state.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

void HandOnPoint(const ModelState& m, const CheckedArray<Single, 3>& row,
                 const HydrographLines& lines) {
  const Single& eta = row[HydrographTable::kEtaColumn];
  const Single& tau = row[HydrographTable::kTauColumn];
  // The dimensionless line goes out before the conversion can fail.
  if (lines.dimensionless != nullptr) lines.dimensionless->Add(tau.value(), eta.value());
  const DimensionalPoint point = ToDimensional(m, tau, eta);
  if (lines.dimensional != nullptr)
    lines.dimensional->Add(point.time.value(), point.height.value());
}

}  // namespace

void ComputeHydrograph(const ModelState& m, Single step, HydrographTable& table,
                       const HydrographLines& lines) {
  // The counter and its limit are singles, the test before every pass.
  Single i;
  Single limit;
  limit = Ext(m.n);
  for (i = Ext(1); Ext(i) <= Ext(limit); i = i + 1) {
    CheckedArray<Single, 3>& row = table.cells[static_cast<std::int64_t>(i.value())];
    ComputePoint(m, step, i, row);
    HandOnPoint(m, row, lines);
  }
}

}  // namespace vardel
