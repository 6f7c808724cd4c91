#pragma once
#include <array>
#include <cstdint>

namespace rk::vadrel {

class AtmosphereModel;
struct SkyAtmosphereSettings;

// The atmosphere constants every sky program reads as "cAtmosphere": 14 float4 registers.
// Only the first 212 bytes are written; the last three floats keep what the block held.
struct AtmosphereConstants {
    static constexpr uint32_t kRegisters = 14;
    static constexpr uint32_t kFloats = kRegisters * 4;
    static constexpr uint32_t kWrittenFloats = 53;
    // Offsets in floats.
    static constexpr uint32_t kSolarIrradiance = 0;
    static constexpr uint32_t kSunAngularRadius = 3;
    static constexpr uint32_t kBottomRadius = 4;
    static constexpr uint32_t kTopRadius = 5;
    static constexpr uint32_t kRayleighDensity = 6;
    static constexpr uint32_t kRayleighScattering = 16;
    static constexpr uint32_t kMieDensity = 19;
    static constexpr uint32_t kMieScattering = 29;
    static constexpr uint32_t kMieExtinction = 32;
    static constexpr uint32_t kMiePhaseG = 35;
    static constexpr uint32_t kAbsorptionDensity = 36;
    static constexpr uint32_t kAbsorptionExtinction = 46;
    static constexpr uint32_t kGroundAlbedo = 49;
    static constexpr uint32_t kMuSMin = 52;

    std::array<float, kFloats> values{};
};
static_assert(sizeof(AtmosphereConstants) == 224);

// The three wavelengths the scattering tables are computed at, red, green and blue (nm).
inline constexpr double kPrecomputedWavelengths[3] = {680.0, 550.0, 440.0};

// Metres per scene unit: 0.1 at a scattering ratio of 0, 20 at 1.
[[nodiscard]] float AtmosphereLengthUnit(float scatteringRatio);

// Writes the constants for the model sampled at `wavelengths` (red, green, blue) and the
// record's scattering ratio, Rayleigh colour and ground albedo.
void BuildAtmosphereConstants(const AtmosphereModel& model, const double (&wavelengths)[3],
                              const SkyAtmosphereSettings& settings, AtmosphereConstants* block);

}  // namespace rk::vadrel
