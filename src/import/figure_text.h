#pragma once

#include <string>

namespace vardel::import {

/// A number in a printf format of one double: FigureText("%.2f s", 67.16).
std::string FigureText(const char* format, double value);

/// The figures of messages and reports: "3.120 m", "0.42 cm", "6.700 m/s".
std::string MetresText(double metres);
std::string CentimetresText(double metres);
std::string VelocityText(double metresPerSecond);

}  // namespace vardel::import
