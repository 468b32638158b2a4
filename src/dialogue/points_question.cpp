#include "dialogue/points_question.h"

#include "console/console.h"

namespace vardel {

std::int16_t AskNumberOfPoints(Console& console, std::string_view prompt, bool suffix,
                               bool refuseZero) {
  for (;;) {
    std::int16_t n = console.PromptInteger(prompt, suffix);
    if (n > 150) {
      console.ShowLine("Input must be less than or equal to 150.");
    } else if (!(refuseZero && n == 0)) {
      return n;
    }
  }
}

}  // namespace vardel
