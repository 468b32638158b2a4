/*
 * Prints numbers with their units into a fixed buffer, where snprintf cuts text beyond 63
 * characters; the format must take exactly one double.
 */
#include "import/figure_text.h"

#include <cstdio>

namespace vardel::import {

std::string FigureText(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string MetresText(double metres) { return FigureText("%.3f m", metres); }
std::string CentimetresText(double metres) { return FigureText("%.2f cm", 100 * metres); }
std::string VelocityText(double metresPerSecond) { return FigureText("%.3f m/s", metresPerSecond); }

}  // namespace vardel::import
