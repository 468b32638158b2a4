#pragma once

namespace vardel::testing {

/// Whether the tests run under AddressSanitizer (the unoptimised sanitizer
/// build), where the longest ones take a smaller sample in about the same time.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace vardel::testing
