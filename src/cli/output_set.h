#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_identity.h"

namespace vardel::cli {

/// An output that could not be written; the message names the file.
class OutputError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile;

/// The files a run writes, none of them in place before all are complete: a
/// regular file (new, or one that is replaced) is written to a temporary
/// file beside it and renamed over it by Commit, so that a run that fails or
/// is ended by a signal leaves every output as it was. A name that leads
/// through symbolic links replaces the file at their end, and the links stay;
/// a file replaced keeps its permission bits; another name of a hard-linked
/// file keeps the old contents. An existing target that is no regular file
/// (a FIFO, a device, /dev/stdout) is never replaced: its contents are kept
/// in memory and written to it directly by Commit. A target that is one of
/// the protected inputs, however it is spelled, is refused.
class OutputSet final {
 public:
  OutputSet();
  ~OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  /// Outputs that are this file are refused (a name of nothing protects
  /// nothing).
  void ProtectInput(const std::string& path);

  /// Starts the output `target`. Raises OutputError when it is an input of
  /// the run, an output already started, a directory, or cannot be created.
  OutputFile& Open(const std::string& target);

  /// Opens `target` and writes `contents` to it.
  void Add(const std::string& target, std::string_view contents);

  /// Puts every output in place, in the order they were opened. Raises
  /// OutputError naming the first that fails; the ones before it are in
  /// place, the others are not.
  void Commit();

 private:
  std::vector<FileIdentity> inputs_;
  std::vector<std::unique_ptr<OutputFile>> outputs_;
};

/// One output of an OutputSet, written through a buffer.
class OutputFile final {
 public:
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Raises OutputError naming the target when the data cannot be written.
  void Write(std::string_view text);
  /// The name it was opened with.
  const std::string& target() const { return target_; }

 private:
  friend class OutputSet;
  struct Staging;
  explicit OutputFile(std::string target);
  void Finish();
  void PutInPlace();
  std::optional<FileIdentity> Identity() const;

  std::string target_;
  std::unique_ptr<Staging> staging_;
};

}  // namespace vardel::cli
