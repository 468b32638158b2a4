#pragma once

#include <string>
#include <string_view>

namespace vardel::compare {

/// A file written in full to a temporary file beside it and put in place by
/// Commit, so that a run that fails leaves no file, or the old one, behind.
/// The temporary file goes when the object does, or when a signal ends the
/// program.
class PendingFile {
 public:
  /// Writes `contents`; raises InputError naming `path` when it cannot.
  PendingFile(std::string path, std::string_view contents);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  /// Renames the temporary file to the path; raises InputError when it cannot.
  void Commit();

 private:
  std::string path_;
  std::string temporary_;
};

}  // namespace vardel::compare
