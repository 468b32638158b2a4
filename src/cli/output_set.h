#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_identity.h"

namespace vardel::cli {

/// An output that could not be written; the message names the file.
class OutputError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile;

/// Whether the outputs of a run may replace files that exist (--force).
enum class ExistingOutputs : std::uint8_t { kRefused, kReplaced };

/// The files a run writes, none of them in place before all are complete: a
/// regular file (new, or one that is replaced) is written to a temporary
/// file beside it and renamed over it by Commit, so that a run that fails or
/// is ended by a signal leaves every output as it was. A name that leads
/// through symbolic links replaces the file at their end, and the links stay;
/// a file replaced keeps its permission bits; another name of a hard-linked
/// file keeps the old contents. An existing target that is no regular file
/// (a FIFO, a device, /dev/stdout) is never replaced: its contents are kept
/// in memory and written to it directly by Commit. A target that is one of
/// the protected inputs, however it is spelled, is refused, and so is any
/// name that exists (a file, a directory, a link that leads nowhere) unless
/// existing outputs may be replaced.
class OutputSet final {
 public:
  explicit OutputSet(ExistingOutputs existing = ExistingOutputs::kReplaced);
  ~OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  /// Outputs that are this file are refused (a name of nothing protects
  /// nothing).
  void ProtectInput(const std::string& path);

  /// The check of a run's outputs before it reads anything: raises
  /// OutputError when one of `targets` is an input of the run or, where
  /// existing outputs are refused, naming every one of them that exists
  /// ("a.dat, b.dat exist: give --force to replace").
  void CheckTargets(std::span<const std::string> targets) const;
  /// Its two halves: names that no file can be or that are inputs, then
  /// names that exist.
  void RefuseUnwritable(std::span<const std::string> targets) const;
  void RefuseExisting(std::span<const std::string> targets) const;

  /// Starts the output `target`. Raises OutputError when it is an input of
  /// the run, a name that exists where existing outputs are refused, an
  /// output already started, a directory, or cannot be created.
  OutputFile& Open(const std::string& target);

  /// Opens `target` and writes `contents` to it.
  void Add(const std::string& target, std::string_view contents);

  /// Puts every output in place, in the order they were opened. Raises
  /// OutputError naming the first that fails; the ones before it are in
  /// place, the others are not.
  void Commit();

 private:
  ExistingOutputs existing_;
  std::vector<FileIdentity> inputs_;

  void RefuseInput(const std::string& target, const std::optional<FileIdentity>& identity) const;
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
