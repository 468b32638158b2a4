#pragma once

#include <string>

#include "errors/error_codes.h"

namespace vardel {

/// Where a host fault was met: a disk file, or the printer (whose faults have
/// numbers of their own, such as out of paper).
enum class FaultPlace { kDisk, kPrinter };

/// The numbered error for the host error `err` (an errno value).
ErrorCode ErrorForErrno(int err, FaultPlace place = FaultPlace::kDisk);

/// Raises the error for `err`, met on the disk file `path` (a complete name):
/// a missing file is 53 unless a directory of its path is missing, then 76.
[[noreturn]] void RaiseFileError(int err, const std::string& path);

}  // namespace vardel
