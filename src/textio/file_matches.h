#pragma once

#include <string>
#include <vector>

namespace vardel {

/// The files a complete name denotes, "*" and "?" in its last part acting as
/// wildcards (a leading "." is matched only by a "."). Only files match, never
/// directories; none for a missing directory. A name without wildcards that
/// names a directory raises 75.
std::vector<std::string> FilesMatching(const std::string& completeName);

/// Raises 75 when `file` may not be deleted: a read-only file (no write
/// permission at all, or none for this user) or a directory that may not be
/// changed; 70 on a read-only file system.
void CheckMayDelete(const std::string& file);

}  // namespace vardel
