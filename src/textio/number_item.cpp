#include "textio/number_item.h"

#include <cmath>
#include <optional>
#include <string>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "textio/ascii.h"
#include "textio/number_text.h"

namespace vardel {
namespace {

constexpr char kComma = ',';

// A separator blank may be followed by more blanks and then one comma or one
// line end, which belong to the same separator.
void TakeSeparator(ItemSource& source, int separator) {
  if (separator == ascii::kBlank) {
    while (source.Peek() == ascii::kBlank) source.Take();
    if (source.Peek() == kComma) {
      source.Take();
      return;
    }
    if (source.Peek() != ascii::kCarriageReturn) return;
    source.Take();
    separator = ascii::kCarriageReturn;
  }
  if (separator == ascii::kCarriageReturn && source.Peek() == ascii::kLineFeed) source.Take();
}

// An item's characters as they are collected: the number at its start is
// scanned on the way, and the rest of the item is dropped unseen but for the
// character right behind the number, which may be a type mark.
class ItemConversion {
 public:
  void Add(char ch) {
    // Tabs and line feeds are ignored wherever they stand in an item.
    if (ch == ascii::kTab || ch == ascii::kLineFeed) return;
    scanner_.Take(ch);
  }

  float Value() const {
    const NumberText number = scanner_.Result();
    if (number.kind == NumberText::Kind::kNone) return 0.0f;
    if (scanner_.behind() && !TypeMarkFits(*scanner_.behind(), number)) RaiseError(kTypeMismatch);
    std::optional<double> value = NumberValue(number);
    float single = value ? static_cast<float>(*value) : 0.0f;
    if (!value || std::isinf(single)) RaiseError(kOverflow);
    return single == 0.0f ? 0.0f : single;
  }

 private:
  NumberScanner scanner_;
};

// Takes the next item and the separator behind it from `source`, giving each
// character of the item to `take`.
template <typename Take>
void TakeItem(ItemSource& source, Take take) {
  while (source.Peek() == ascii::kBlank) source.Take();
  if (source.Peek() < 0) RaiseError(kInputPastEndOfFile);
  bool afterLineFeed = false;
  for (int ch = source.Peek(); ch >= 0; ch = source.Peek()) {
    source.Take();
    if (ch == 0) continue;
    if (ch == ascii::kCarriageReturn && afterLineFeed) {
      afterLineFeed = false;
      continue;
    }
    if (ch == kComma || ch == ascii::kBlank || ch == ascii::kCarriageReturn) {
      TakeSeparator(source, ch);
      return;
    }
    take(static_cast<char>(ch));
    afterLineFeed = ch == ascii::kLineFeed;
  }
}

}  // namespace

std::string CollectItem(ItemSource& source) {
  std::string item;
  TakeItem(source, [&](char ch) { item += ch; });
  return item;
}

float ReadItem(ItemSource& source) {
  ItemConversion item;
  TakeItem(source, [&](char ch) { item.Add(ch); });
  return item.Value();
}

float ConvertItem(std::string_view item) {
  ItemConversion conversion;
  for (char ch : item) conversion.Add(ch);
  return conversion.Value();
}

}  // namespace vardel
