#include "engine/render/vadrel/frame/atmosphere_model.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

// Sun irradiance at the top of the atmosphere, W m^-2 nm^-1, 360..830 nm every 10 nm.
constexpr double kSolarIrradianceTable[AtmosphereModel::kWavelengthCount] = {
    1.11776, 1.14259, 1.01249, 1.14716, 1.72765, 1.73054, 1.6887,  1.61253, 1.91198, 2.03474, 2.02042, 2.02212,
    1.93377, 1.95809, 1.91686, 1.8298,  1.8685,  1.8931,  1.85149, 1.8504,  1.8341,  1.8345,  1.8147,  1.78158,
    1.7533,  1.6965,  1.68194, 1.64654, 1.6048,  1.52143, 1.55622, 1.5113,  1.474,   1.4482,  1.41018, 1.36775,
    1.34188, 1.31429, 1.28303, 1.26758, 1.2367,  1.2082,  1.18737, 1.14683, 1.12362, 1.1058,  1.07124, 1.04992};

// Ozone absorption cross section, m^2, at the same wavelengths.
constexpr double kOzoneCrossSectionTable[AtmosphereModel::kWavelengthCount] = {
    1.18e-27,  2.182e-28, 2.818e-28, 6.636e-28, 1.527e-27, 2.763e-27, 5.52e-27,  8.451e-27, 1.582e-26, 2.316e-26,
    3.669e-26, 4.924e-26, 7.752e-26, 9.016e-26, 1.48e-25,  1.602e-25, 2.139e-25, 2.755e-25, 3.091e-25, 3.5e-25,
    4.266e-25, 4.672e-25, 4.398e-25, 4.701e-25, 5.019e-25, 4.305e-25, 3.74e-25,  3.215e-25, 2.662e-25, 2.238e-25,
    1.852e-25, 1.473e-25, 1.209e-25, 9.423e-26, 7.455e-26, 6.566e-26, 5.105e-26, 4.15e-26,  4.228e-26, 3.237e-26,
    2.451e-26, 2.801e-26, 2.534e-26, 1.624e-26, 1.465e-26, 2.078e-26, 1.383e-26, 7.105e-27};

constexpr double kMieScatteringPerMetre = 3.996e-6;
constexpr double kMieExtinctionPerMetre = 4.44e-6;
// 300 Dobson units (2.687e20 molecules/m^2 each) spread over the 15 km of the ozone tent.
constexpr double kOzoneDensityPerMetre = 300.0 * 2.687e20 / 15000.0;
// The ozone tent: rising from 10 km to its peak at 25 km, falling to nothing at 40 km.
constexpr DensityProfileLayer kOzoneLower{25000.0f, 0.0f, 0.0f, 1.0f / 15000.0f, -2.0f / 3.0f};
constexpr DensityProfileLayer kOzoneUpper{0.0f, 0.0f, 0.0f, -1.0f / 15000.0f, 8.0f / 3.0f};

constexpr double kRedWavelength = 680.0;
constexpr double kGreenWavelength = 550.0;
constexpr double kBlueWavelength = 440.0;
constexpr double kMaxLuminousEfficacy = 683.0;  // lumens per watt
constexpr int32_t kIntegrationFirst = 360;
constexpr int32_t kIntegrationEnd = 830;  // exclusive

constexpr double kCieFirst = 360.0;
constexpr double kCieLast = 830.0;
constexpr double kCieStep = 5.0;

// XYZ to linear sRGB.
constexpr double kXyzToSrgb[3][3] = {
    {3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};

// One lobe of the colour-matching fit: a Gaussian with different widths on either side of
// its peak.
double CieLobe(double lambda, double peak, double widthBelow, double widthAbove) {
    const double width = lambda < peak ? widthBelow : widthAbove;
    const double t = (lambda - peak) / width;
    return std::exp(-0.5 * t * t);
}

// The colour-matching functions as the published multi-lobe Gaussian analytic fit of the
// CIE 1931 2-degree observer (within a few per cent of the measured curves), evaluated at
// the 5 nm rows rather than stored as a table.
double CieFitValue(double lambda, int32_t column) {
    switch (column) {
        case 1:
            return 1.056 * CieLobe(lambda, 599.8, 37.9, 31.0) + 0.362 * CieLobe(lambda, 442.0, 16.0, 26.7) -
                   0.065 * CieLobe(lambda, 501.1, 20.4, 26.2);
        case 2:
            return 0.821 * CieLobe(lambda, 568.8, 46.9, 40.5) + 0.286 * CieLobe(lambda, 530.9, 16.3, 31.1);
        case 3:
            return 1.217 * CieLobe(lambda, 437.0, 11.8, 36.0) + 0.681 * CieLobe(lambda, 459.0, 26.0, 13.8);
        default:
            return 0.0;
    }
}

}  // namespace

void AtmosphereModel::InitSpectra() {
    wavelengths_.clear();
    solarIrradiance_.clear();
    mieScattering_.clear();
    mieExtinction_.clear();
    absorptionExtinction_.clear();
    for (uint32_t i = 0; i < kWavelengthCount; ++i) {
        wavelengths_.push_back(kFirstWavelength + kWavelengthStep * i);
        solarIrradiance_.push_back(kSolarIrradianceTable[i]);
        mieScattering_.push_back(kMieScatteringPerMetre);
        mieExtinction_.push_back(kMieExtinctionPerMetre);
        absorptionExtinction_.push_back(kOzoneDensityPerMetre * kOzoneCrossSectionTable[i]);
    }
    absorptionDensity_ = {kOzoneLower, kOzoneUpper};
}

double AtmosphereModel::SampleSpectrum(const std::vector<double>& wavelengths, const std::vector<double>& values,
                                       double lambda) {
    const size_t count = std::min(wavelengths.size(), values.size());
    if (count == 0) return 0.0;
    if (lambda < wavelengths[0]) return values[0];
    for (size_t i = 0; i + 1 < count; ++i) {
        if (lambda < wavelengths[i + 1]) {
            const double span = wavelengths[i + 1] - wavelengths[i];
            const double f = span > 0.0 ? (lambda - wavelengths[i]) / span : 0.0;
            return values[i] * (1.0 - f) + values[i + 1] * f;
        }
    }
    return values[count - 1];
}

double AtmosphereModel::SolarAt(double lambda) const { return SampleSpectrum(wavelengths_, solarIrradiance_, lambda); }

ColorFactors AtmosphereModel::LuminanceFactors(int32_t exponent) const {
    const double reference[3] = {kRedWavelength, kGreenWavelength, kBlueWavelength};
    double solar[3];
    for (int c = 0; c < 3; ++c) solar[c] = SolarAt(reference[c]);
    ColorFactors k{0.0, 0.0, 0.0};
    for (int32_t lambda = kIntegrationFirst; lambda < kIntegrationEnd; ++lambda) {
        const double l = lambda;
        const double xyz[3] = {SampleCieTable(l, 1), SampleCieTable(l, 2), SampleCieTable(l, 3)};
        const double irradiance = SolarAt(l);
        for (int c = 0; c < 3; ++c) {
            const double rgb = kXyzToSrgb[c][0] * xyz[0] + kXyzToSrgb[c][1] * xyz[1] + kXyzToSrgb[c][2] * xyz[2];
            const float ratio = static_cast<float>(lambda) / static_cast<float>(reference[c]);
            if (solar[c] == 0.0) continue;
            k[c] += rgb * irradiance / solar[c] * std::pow(static_cast<double>(ratio), exponent);
        }
    }
    for (double& value : k) value *= kMaxLuminousEfficacy;
    return k;
}

ColorFactors AtmosphereModel::WhitePoint() const {
    double xyz[3] = {0.0, 0.0, 0.0};
    for (int32_t lambda = kIntegrationFirst; lambda < kIntegrationEnd; ++lambda) {
        const double irradiance = SolarAt(lambda);
        for (int c = 0; c < 3; ++c) xyz[c] += SampleCieTable(lambda, c + 1) * irradiance;
    }
    ColorFactors white{};
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
        white[c] = kMaxLuminousEfficacy *
                   (kXyzToSrgb[c][0] * xyz[0] + kXyzToSrgb[c][1] * xyz[1] + kXyzToSrgb[c][2] * xyz[2]);
        sum += white[c];
    }
    if (sum == 0.0) return {1.0, 1.0, 1.0};
    for (double& value : white) value *= 3.0 / sum;
    return white;
}

double SampleCieTable(double lambda, int32_t column) {
    if (!(lambda > kCieFirst && lambda < kCieLast) || column < 1 || column > 3) return 0.0;
    const double row = std::floor((lambda - kCieFirst) / kCieStep);
    const double below = kCieFirst + row * kCieStep;
    const double f = (lambda - below) / kCieStep;
    return CieFitValue(below, column) * (1.0 - f) + CieFitValue(below + kCieStep, column) * f;
}

EncodedDensityProfile EncodeDensityProfile(const std::vector<DensityProfileLayer>& layers, float metresPerUnit) {
    std::vector<DensityProfileLayer> padded(layers);
    while (padded.size() < 2) padded.insert(padded.begin(), DensityProfileLayer{});
    EncodedDensityProfile out{};
    const float unit = metresPerUnit;
    for (size_t i = 0; i < 2; ++i) {
        const DensityProfileLayer& layer = padded[i];
        out[i * 5 + 0] = unit != 0.0f ? layer.width / unit : 0.0f;
        out[i * 5 + 1] = layer.exponentialTerm;
        out[i * 5 + 2] = layer.exponentialScale * unit;
        out[i * 5 + 3] = layer.linearTerm * unit;
        out[i * 5 + 4] = layer.constantTerm;
    }
    return out;
}

}  // namespace rk::vadrel
