#pragma once

#include "errors/basic_error.h"
#include "model/arithmetic.h"

namespace vardel {

/// base^exponent as 2^(exponent * log2 base) in extended precision, the
/// model's only power (squares and S^0.5 included). x^0 is 1 for every x; a
/// zero base with a negative exponent, or a negative base with an exponent
/// that is not a whole number below 2^64 in magnitude, raises 5; an exponent
/// times log2 of 16384 or more raises 6, of -16384 or less gives 0.
Ext Power(Ext base, Ext exponent, SourcePlace where = SourcePlace::Current());

}  // namespace vardel
