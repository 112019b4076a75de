#pragma once
// Time limits in tests guard against work that grows out of proportion (a label measured a letter
// at a time took minutes), not against a slow machine. A sanitizer build runs several times slower
// than the program the user gets, so its limits are widened by this factor.
#include <chrono>

namespace support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int c_sanitizerSlowdown = 10;
#else
inline constexpr int c_sanitizerSlowdown = 1;
#endif

// One frame at 60 Hz, as this build can be expected to reach it.
inline constexpr std::chrono::microseconds c_frameLimit{16667 * c_sanitizerSlowdown};

}  // namespace support
