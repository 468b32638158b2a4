#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vardel::cli {

/// Which file a name leads to: its device and inode, however the name is
/// spelled and through any symbolic links.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file that `path` names; none when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

/// Whether anything (a file, a directory, a dangling link) has this name.
bool NameExists(const std::string& path);

}  // namespace vardel::cli
