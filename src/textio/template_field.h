#pragma once

#include <optional>
#include <string>

namespace vardel {

/// One numeric field of a number template: "#" before the point and, when the field
/// has a point, "#" after it.
struct TemplateField {
  static constexpr int kMaxPositions = 24;

  int intPositions = 0;
  std::optional<int> fracPositions;

  /// Positions in the template, the point counted as one.
  int Positions() const { return intPositions + (fracPositions ? *fracPositions + 1 : 0); }
};

/// Appends `value` laid out in `field`: right-justified in the field's width, or after
/// a "%" when it does not fit (fixed form up to 4 positions over, scientific beyond).
/// `value` must be finite.
void AppendFieldText(std::string& out, const TemplateField& field, float value);

}  // namespace vardel
