#pragma once

namespace rk::fw {

inline constexpr const char* kGpuRequirementMessage =
    "The GPU of this PC does not meet the minimum operating requirements.";
inline constexpr const char* kCpuRequirementMessage =
    "The CPU of this PC does not meet the minimum operating requirements.";

// A device on the default adapter reaches feature level 11_0.
[[nodiscard]] bool CheckGraphicsDevice();
// The processor reports AVX.
[[nodiscard]] bool CheckProcessor();
// The message for the first requirement the machine misses (the graphics device is checked
// first), or null when it meets both.
[[nodiscard]] const char* CheckMachineRequirements();

}  // namespace rk::fw
