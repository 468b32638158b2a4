#pragma once

#include <filesystem>
#include <string>

namespace vardel::testing {

/// A fresh directory under the system's temporary directory, removed with
/// everything in it when the object goes.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The contents of a file in the directory ("" when it is missing).
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace vardel::testing
