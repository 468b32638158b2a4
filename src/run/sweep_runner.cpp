#include "run/sweep_runner.h"

#include <string>
#include <vector>

#include "run/parallel_work.h"

namespace vardel::run {

std::string RunSweep(const SweepContext& context, int jobs, bool progress) {
  std::vector<std::string> rows(static_cast<std::size_t>(context.members()));
  RunInParallel(context.members(), jobs, 1, progress, [&context, &rows](std::int64_t member) {
    rows[static_cast<std::size_t>(member)] = context.Row(member);
  });
  std::string table = context.Header();
  std::size_t size = table.size();
  for (const std::string& row : rows) size += row.size();
  table.reserve(size);
  for (const std::string& row : rows) table += row;
  return table;
}

}  // namespace vardel::run
