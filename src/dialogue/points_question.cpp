#include "dialogue/points_question.h"

#include <string>

#include "console/console.h"
#include "model/hydrograph_table.h"

namespace vardel {

std::int16_t AskNumberOfPoints(Console& console, std::string_view prompt, Suffix suffix,
                               ZeroPoints zero) {
  for (;;) {
    std::int16_t n = console.PromptInteger(prompt, suffix);
    if (n > kMaxPoints) {
      console.ShowLine("Input must be less than or equal to " + std::to_string(kMaxPoints) + ".");
    } else if (!(zero == ZeroPoints::kRefused && n == 0)) {
      return n;
    }
  }
}

}  // namespace vardel
