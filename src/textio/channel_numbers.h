#pragma once

/// The channels the program opens its files on.
namespace vardel::channel {

inline constexpr int kRecorded = 4;       // the recorded hydrograph being read
inline constexpr int kCorrected = 5;      // the time-corrected recorded data
inline constexpr int kDimensional = 7;    // the theoretical hydrograph (s, m)
inline constexpr int kDimensionless = 8;  // the theoretical hydrograph (tau, eta)
inline constexpr int kPrinter = 10;       // the results report on the printer
/// The range every way out of the dialogue closes.
inline constexpr int kFirstOfProgram = 1;
inline constexpr int kLastOfProgram = kPrinter;

}  // namespace vardel::channel
