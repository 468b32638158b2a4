#include "support/import_run.h"

#include <algorithm>

namespace vardel::testing {

PipedResult RunImportProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory) {
#ifdef VARDEL_IMPORT_BINARY
  Command command{VARDEL_IMPORT_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunPiped("", directory, {}, command);
#else
  (void)arguments;
  (void)directory;
  return {"", "vardel-import is not built", 127};
#endif
}

}  // namespace vardel::testing
