#include "engine/render/vadrel/frame/atmosphere_constants.h"

#include "engine/render/vadrel/frame/atmosphere_model.h"
#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"

namespace rk::vadrel {
namespace {

constexpr float kSunAngularRadius = 0.004675f;
constexpr float kBottomRadiusMetres = 6.36e6f;
constexpr float kTopRadiusMetres = 6.42e6f;
constexpr float kMiePhaseAsymmetry = 0.8f;
// The sun is followed down to 12 degrees below the horizon (cos 102 degrees).
constexpr float kMuSMin = -0.2079116f;
// A Rayleigh colour byte of 255 stands for 1e-4 per metre.
constexpr float kRayleighPerByte = 1e-4f / 255.0f;
constexpr float kAlbedoPerByte = 1.0f / 255.0f;
constexpr float kLengthUnitMin = 0.1f;
constexpr float kLengthUnitRange = 19.9f;

void WriteAtmosphereProfile(float* out, const EncodedDensityProfile& profile) {
    for (size_t i = 0; i < profile.size(); ++i) out[i] = profile[i];
}

void WriteAtmosphereSpectrum(float* out, const AtmosphereModel& model, const std::vector<double>& spectrum,
                             const double (&wavelengths)[3], float scale) {
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<float>(AtmosphereModel::SampleSpectrum(model.Wavelengths(), spectrum, wavelengths[c])) *
                 scale;
    }
}

void WriteAtmosphereColorBytes(float* out, uint32_t color, float perByte) {
    out[0] = PackedColorRed(color) * perByte;
    out[1] = PackedColorGreen(color) * perByte;
    out[2] = PackedColorBlue(color) * perByte;
}

}  // namespace

float AtmosphereLengthUnit(float scatteringRatio) { return kLengthUnitRange * scatteringRatio + kLengthUnitMin; }

void BuildAtmosphereConstants(const AtmosphereModel& model, const double (&wavelengths)[3],
                              const SkyAtmosphereSettings& settings, AtmosphereConstants* block) {
    if (block == nullptr) return;
    float* v = block->values.data();
    const float unit = AtmosphereLengthUnit(settings.scatteringRatio);
    WriteAtmosphereSpectrum(v + AtmosphereConstants::kSolarIrradiance, model, model.SolarIrradiance(), wavelengths,
                            1.0f);
    v[AtmosphereConstants::kSunAngularRadius] = kSunAngularRadius;
    v[AtmosphereConstants::kBottomRadius] = kBottomRadiusMetres / unit;
    v[AtmosphereConstants::kTopRadius] = kTopRadiusMetres / unit;
    WriteAtmosphereProfile(v + AtmosphereConstants::kRayleighDensity, EncodeDensityProfile({model.RayleighDensity()}, unit));
    WriteAtmosphereColorBytes(v + AtmosphereConstants::kRayleighScattering, settings.rayleighColor,
                              kRayleighPerByte * unit);
    WriteAtmosphereProfile(v + AtmosphereConstants::kMieDensity, EncodeDensityProfile({model.MieDensity()}, unit));
    WriteAtmosphereSpectrum(v + AtmosphereConstants::kMieScattering, model, model.MieScattering(), wavelengths, unit);
    WriteAtmosphereSpectrum(v + AtmosphereConstants::kMieExtinction, model, model.MieExtinction(), wavelengths, unit);
    v[AtmosphereConstants::kMiePhaseG] = kMiePhaseAsymmetry;
    WriteAtmosphereProfile(v + AtmosphereConstants::kAbsorptionDensity,
                           EncodeDensityProfile(model.AbsorptionDensity(), unit));
    WriteAtmosphereSpectrum(v + AtmosphereConstants::kAbsorptionExtinction, model, model.AbsorptionExtinction(),
                            wavelengths, unit);
    WriteAtmosphereColorBytes(v + AtmosphereConstants::kGroundAlbedo, settings.groundAlbedo, kAlbedoPerByte);
    v[AtmosphereConstants::kMuSMin] = kMuSMin;
}

}  // namespace rk::vadrel
