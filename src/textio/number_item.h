#pragma once

#include <string>
#include <string_view>

namespace vardel {

/// The bytes of a read channel's data, one at a time.
class ItemSource {
 public:
  /// The next byte (0 to 255) without taking it; -1 at the end of the data.
  virtual int Peek() = 0;
  /// Takes the byte Peek gave.
  virtual void Take() = 0;

 protected:
  ~ItemSource() = default;
};

/// Takes the next number item and the separator behind it from `source`, and
/// gives the item's characters as they stand, for data that is held whole
/// (the item keeps every byte of it). Raises 62 when the data ends before the
/// item starts.
std::string CollectItem(ItemSource& source);

/// Takes the next number item and the separator behind it from `source` and
/// gives its value, converted as the item streams in: an item of any length
/// is read in bounded memory. Raises 62 when the data ends before the item
/// starts; 6 or 13 (as ConvertItem) once the item and its separator are taken.
float ReadItem(ItemSource& source);

/// The value of a number item as a single. Text that is no number gives 0;
/// raises 6 for a number too large for a single, 13 for a wrong type mark.
float ConvertItem(std::string_view item);

}  // namespace vardel
