#pragma once

#include <string_view>

namespace vardel {

/// Writes every byte to the descriptor, again after a signal interrupts the
/// write; 0, or the errno of the write that failed (EIO for a write that
/// took nothing).
int WriteAll(int fd, std::string_view bytes);

}  // namespace vardel
