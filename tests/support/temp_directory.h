#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardel::testing {

/// The bytes of a file ("" when it is missing).
std::string ReadFile(const std::filesystem::path& path);

/// The names in `directory`, sorted: to see what a run wrote or left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& directory);

/// A fresh directory under the system's temporary directory, removed with
/// everything in it when the object goes, read-only subdirectories included.
/// Its path is canonical: the one the current directory would show.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The contents of a file in the directory ("" when it is missing).
  std::string Read(std::string_view name) const;
  void Write(std::string_view name, std::string_view text) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

/// Makes `directory` the current directory for the life of the object, then
/// restores the one that was current before.
class CurrentDirectoryScope {
 public:
  explicit CurrentDirectoryScope(const std::filesystem::path& directory);
  ~CurrentDirectoryScope();
  CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
  CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace vardel::testing
