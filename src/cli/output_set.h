#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "textio/file_descriptor.h"
#include "textio/file_identity.h"

namespace vardel::cli {

/// An output that could not be written; the message names the file.
class OutputError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Whether the outputs of a run may replace files that exist (--force). A
/// run without it refuses the names that exist before it writes anything,
/// and a file that appears meanwhile makes its commit fail and undo itself.
enum class ExistingOutputs : std::uint8_t {
  kRefused,
  kReplaced,
};

class OutputFile;

/// The files a run writes, none of them in place before all are complete.
/// A regular file (new, or one that is replaced) is kept in memory, or once
/// it grows large in a file of no name in its directory, and put in place by
/// Commit, so that a run that fails or is ended by a signal leaves every
/// output as it was and no temporary file behind. A name that leads through
/// symbolic links replaces the file at their end, and the links stay; a file
/// replaced keeps its permission bits; another name of a hard-linked file
/// keeps the old contents. An existing target that is no regular file (a
/// FIFO, a device) is never replaced: its contents are kept in memory and
/// written to it by Commit before any file is put in place; a target that is
/// the file standard output writes (/dev/stdout, or the file it was sent to)
/// gets its contents written to standard output. A target that is one of the
/// protected inputs, however it is spelled, is refused.
///
/// Commits of sets into one directory, in this process or another, take
/// turns (a lock on the directory), so that a directory holds one set whole.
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

  /// Puts every output in place: first the ones written into (devices,
  /// FIFOs, standard output), then the regular files in the order they were
  /// opened. Raises OutputError naming the first that fails, after putting
  /// back every file it had replaced or made; a signal that the program
  /// notes (errors/interruption) while a FIFO waits for its reader raises
  /// that signal's request.
  void Commit();

 private:
  void CommitAll();
  void RefuseInput(const std::string& target, const std::optional<FileIdentity>& identity) const;

  struct IdentityHash {
    std::size_t operator()(const FileIdentity& identity) const noexcept;
  };

  ExistingOutputs existing_;
  std::unordered_set<FileIdentity, IdentityHash> inputs_;
  std::unordered_set<FileIdentity, IdentityHash> targets_;  // of the outputs that exist
  std::unordered_set<std::string> places_;                  // the outputs' absolute names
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
  enum class Kind { kFile, kDevice, kStandardOutput };
  struct Staging;
  OutputFile(std::string target, std::string place, Kind kind, mode_t mode);
  void Spill();
  FileDescriptor MakeTemporary();
  void Stage();
  void Seal(FileDescriptor& fd);
  void WriteInto();
  bool PutInPlace(ExistingOutputs existing);
  void Undo();
  void Settle();

  std::string target_;
  std::unique_ptr<Staging> staging_;
};

}  // namespace vardel::cli
