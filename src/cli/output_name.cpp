#include "cli/output_name.h"

#include <sys/stat.h>

#include <filesystem>

#include "textio/visible_text.h"

namespace vardel::cli {

std::optional<std::string> OutputNameFault(const std::string& name) {
  if (name.empty()) return "an output's name is empty: give a file's name";
  const std::string last = std::filesystem::path(name).filename().string();
  struct stat info {};
  const bool directory = stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  if (directory || last.empty() || last == "." || last == "..") {
    return VisibleText(name) + ": is a directory's name, no file's: give the output a file's name";
  }
  return std::nullopt;
}

}  // namespace vardel::cli
