#include "run/sweep_runner.h"

#include <string>
#include <vector>

#include "run/parallel_work.h"
#include "run/tsv_cells.h"

namespace vardel::run {

std::string RunSweep(const SweepContext& context, int jobs, bool progress) {
  std::vector<std::string> rows(static_cast<std::size_t>(context.members()));
  RunInParallel(context.members(), jobs, 1, progress, [&context, &rows](std::int64_t member) {
    rows[static_cast<std::size_t>(member)] = context.Row(member);
  });
  return JoinedTable(context.Header(), rows);
}

}  // namespace vardel::run
