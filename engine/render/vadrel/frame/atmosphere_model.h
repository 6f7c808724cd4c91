#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

// One layer of an altitude density profile: density = clamp(exponentialTerm x
// exp(exponentialScale x h) + linearTerm x h + constantTerm, 0, 1) below `width` (metres).
struct DensityProfileLayer {
    float width = 0.0f;
    float exponentialTerm = 0.0f;
    float exponentialScale = 0.0f;
    float linearTerm = 0.0f;
    float constantTerm = 0.0f;
};
static_assert(sizeof(DensityProfileLayer) == 20);

// Three colour channels in double precision: the luminance factors and the white point.
using ColorFactors = std::array<double, 3>;

// The spectral description of the planet's atmosphere: Rayleigh and Mie scattering and
// ozone absorption, sampled every 10 nm from 360 to 830 nm. The scattering tables are
// precomputed at three wavelengths only; the factors below turn their radiance into
// luminance.
class AtmosphereModel final : public RefCountObject {
public:
    static constexpr double kFirstWavelength = 360.0;
    static constexpr double kLastWavelength = 830.0;
    static constexpr double kWavelengthStep = 10.0;
    static constexpr uint32_t kWavelengthCount = 48;

    // Fills the wavelengths, the spectra and the ozone layers; called once after making.
    void InitSpectra();

    // Piecewise linear interpolation of `values` over `wavelengths`; the first value below
    // the first wavelength, the last one at or above the last; 0 for an empty spectrum.
    [[nodiscard]] static double SampleSpectrum(const std::vector<double>& wavelengths,
                                               const std::vector<double>& values, double lambda);

    // Factors from the radiance of the three precomputed wavelengths (680, 550, 440 nm) to
    // luminance, for radiance that follows lambda^exponent between them (-3 for the sky's
    // Rayleigh-dominated light, 0 for the sun).
    [[nodiscard]] ColorFactors LuminanceFactors(int32_t exponent) const;
    // The sun's colour in linear sRGB, scaled so that its channels add up to 3.
    [[nodiscard]] ColorFactors WhitePoint() const;

    [[nodiscard]] const std::vector<double>& Wavelengths() const { return wavelengths_; }
    [[nodiscard]] const std::vector<double>& SolarIrradiance() const { return solarIrradiance_; }
    [[nodiscard]] const std::vector<double>& MieScattering() const { return mieScattering_; }
    [[nodiscard]] const std::vector<double>& MieExtinction() const { return mieExtinction_; }
    [[nodiscard]] const std::vector<double>& AbsorptionExtinction() const { return absorptionExtinction_; }
    [[nodiscard]] const DensityProfileLayer& RayleighDensity() const { return rayleighDensity_; }
    [[nodiscard]] const DensityProfileLayer& MieDensity() const { return mieDensity_; }
    [[nodiscard]] const std::vector<DensityProfileLayer>& AbsorptionDensity() const { return absorptionDensity_; }

private:
    [[nodiscard]] double SolarAt(double lambda) const;

    // Scale heights of 8 km (air) and 1.2 km (aerosols).
    DensityProfileLayer rayleighDensity_{0.0f, 1.0f, -1.0f / 8000.0f, 0.0f, 0.0f};
    DensityProfileLayer mieDensity_{0.0f, 1.0f, -1.0f / 1200.0f, 0.0f, 0.0f};
    std::vector<DensityProfileLayer> absorptionDensity_;
    std::vector<double> wavelengths_;
    std::vector<double> solarIrradiance_;
    std::vector<double> mieScattering_;
    std::vector<double> mieExtinction_;
    std::vector<double> absorptionExtinction_;
};

// The CIE 1931 2-degree colour-matching functions: column 1 x-bar, 2 y-bar, 3 z-bar at
// `lambda` nm, linear between the 5 nm rows of 360..830 nm; 0 at or outside the two ends
// and for any other column.
[[nodiscard]] double SampleCieTable(double lambda, int32_t column);

// A density profile as the programs read it, with lengths in scene units of
// `metresPerUnit`: always two layers (a one-layer profile gets an all-zero layer in front),
// each as width / L, exponential term, exponential scale x L, linear term x L, constant.
using EncodedDensityProfile = std::array<float, 10>;
[[nodiscard]] EncodedDensityProfile EncodeDensityProfile(const std::vector<DensityProfileLayer>& layers,
                                                         float metresPerUnit);

}  // namespace rk::vadrel
