#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vardel::fuzz {

/// Ends the run with a finding when an invariant does not hold; libFuzzer
/// then keeps the input that broke it.
inline void Check(bool holds, const char* invariant, std::string_view input = {}) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  if (!input.empty()) std::fprintf(stderr, "input: \"%.*s\"\n", int(input.size()), input.data());
  std::abort();
}

}  // namespace vardel::fuzz
