#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardel {

/// One number item of a station file, where vardel's item rules take it.
struct Item {
  std::size_t begin = 0;       // its first byte
  std::string text;            // as collected
  std::optional<float> value;  // as converted; none when the conversion raised
  int error = 0;               // the error the conversion raised
};

/// The first `most` items of the data, read by vardel's item rules (the
/// separators, the conversion), each with the byte it starts at.
std::vector<Item> LocateItems(std::string_view data, std::size_t most);

/// The line of a byte of the data: lines end at each LF, as an editor shows them.
class LineStarts final {
 public:
  explicit LineStarts(std::string_view data);
  /// The line of the byte at `offset`, from 1.
  std::uint32_t Of(std::size_t offset) const;

 private:
  std::vector<std::size_t> starts_;
};

}  // namespace vardel
