#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vardel {

/// Which file a name leads to: its device and inode, however the name is
/// spelled and through any symbolic links, so that two names of one file are
/// one file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file that `path` names; none when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

/// The identity of the file open on `fd`; none when it has none.
std::optional<FileIdentity> IdentityOfOpen(int fd);

/// Whether anything (a file, a directory, a dangling link) has this name.
bool NameExists(const std::string& path);

}  // namespace vardel
