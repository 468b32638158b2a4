#pragma once

namespace vardel::cli {

/// What keeps a number from being a value the programs compute with: the
/// model's quantities are singles, and most of them must be above 0.
enum class SingleFault { kNone, kNotFinite, kBeyondSingle, kNotAbove0 };

/// kNotFinite for an infinity or a NaN, kBeyondSingle for a finite number
/// that is infinite as a single; kNone else.
SingleFault SingleFaultOf(double value);

/// The same, and kNotAbove0 for a number that is 0 or below as a single
/// (1e-50 is).
SingleFault PositiveSingleFaultOf(double value);

}  // namespace vardel::cli
