#pragma once

#include <string>
#include <vector>

#include "textio/file_descriptor.h"

namespace vardel::cli {

/// Exclusive locks (flock) on directories, held while it lives, so that the
/// commits of runs into one directory take turns. Every run takes them in
/// one order, of the directories' identities, so that two runs never wait
/// on each other; a directory that cannot be opened, or whose file system
/// has no locks, is passed over. Waits for a lock as RetriedAfterSignals.
class DirectoryLocks final {
 public:
  explicit DirectoryLocks(const std::vector<std::string>& directories);

 private:
  std::vector<FileDescriptor> held_;  // closing one releases its lock
};

}  // namespace vardel::cli
