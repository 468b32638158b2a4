#pragma once

#include <string>

namespace vardel::run {

/// The shortest decimal that reads back to the same double ("0.95",
/// "-0.005"), as the messages quote a number written in the event file.
std::string DoubleText(double value);

/// A level of an interval as the event file writes it and as the summary and
/// the band files name it: its DoubleText ("0.95").
std::string LevelText(double level);

/// The same level as a percentage for the tables ("95 %").
std::string PercentText(double level);

}  // namespace vardel::run
