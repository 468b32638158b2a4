#include "cli/directory_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "cli/retried_call.h"
#include "textio/file_identity.h"

namespace vardel::cli {

DirectoryLocks::DirectoryLocks(const std::vector<std::string>& directories) {
  std::vector<std::pair<FileIdentity, FileDescriptor>> found;
  for (const std::string& directory : directories) {
    FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0) continue;  // the commit will say why
    const FileIdentity identity{info.st_dev, info.st_ino};
    const bool known = std::any_of(found.begin(), found.end(),
                                   [&](const auto& entry) { return entry.first == identity; });
    if (!known) found.emplace_back(identity, std::move(fd));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first.device, a.first.inode) < std::pair(b.first.device, b.first.inode);
  });
  for (auto& [identity, fd] : found) {
    const int descriptor = fd.get();
    RetriedAfterSignals([descriptor] { return flock(descriptor, LOCK_EX); });
    held_.push_back(std::move(fd));
  }
}

}  // namespace vardel::cli
