#include "support/temp_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vardel::testing {
namespace {

void AllowWriting(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
}

}  // namespace

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vardel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = std::filesystem::canonical(pattern);
}

TempDirectory::~TempDirectory() {
  // Directories a test made read-only are opened up again to be removed; each
  // one is opened before the walk descends into it.
  // Links are not followed: what they point at is not the test's to change.
  AllowWriting(path_);
  std::error_code walkError;
  for (std::filesystem::recursive_directory_iterator entry(path_, walkError), end;
       !walkError && entry != end; entry.increment(walkError)) {
    std::error_code typeError;
    if (entry->symlink_status(typeError).type() == std::filesystem::file_type::directory) {
      AllowWriting(entry->path());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string TempDirectory::Read(std::string_view name) const { return ReadFile(path_ / name); }

void TempDirectory::Write(std::string_view name, std::string_view text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

bool TempDirectory::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

CurrentDirectoryScope::CurrentDirectoryScope(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
}

CurrentDirectoryScope::~CurrentDirectoryScope() {
  std::error_code ignored;  // a destructor must not throw
  std::filesystem::current_path(previous_, ignored);
}

std::vector<std::string> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vardel::testing
