#pragma once

#include <string>
#include <string_view>

namespace vardel {

/// What a name given to the channels denotes.
enum class NameKind { kDiskFile, kPrinter, kOtherDevice };

/// Whether the name opens a channel or selects files to delete ("*" and "?"
/// are wildcards of the last part then).
enum class NameUse { kOpen, kDelete };

struct ExaminedName {
  NameKind kind = NameKind::kDiskFile;
  /// For a disk file the complete name: absolute and lexically normal.
  std::string completeName;
};

/// Examines a name typed for a channel or a deletion. Raises 52 for an empty
/// name, 64 for a forbidden character or a printer name with a wrong option.
ExaminedName ExamineName(std::string_view name, NameUse use);

/// The absolute form of `name` taken from the current directory, with "." and
/// ".." resolved lexically; the case and every other character kept.
std::string CompleteName(std::string_view name);

/// The current directory as the host gives it, with no "/" at its end except
/// at the root. Raises 76 when the directory no longer exists.
std::string CurrentDirectory();

}  // namespace vardel
