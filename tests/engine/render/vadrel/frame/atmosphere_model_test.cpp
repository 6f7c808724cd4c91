#include "engine/render/vadrel/frame/atmosphere_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rk::vadrel;

AtmosphereModel* MakeSpectraModel() {
    auto* model = new AtmosphereModel();
    model->InitSpectra();
    return model;
}

TEST(AtmosphereModel, SpectraCoverEveryTenNanometresWithTheirPerWavelengthValues) {
    AtmosphereModel model;
    model.InitSpectra();
    ASSERT_EQ(model.Wavelengths().size(), 48u);
    EXPECT_DOUBLE_EQ(model.Wavelengths().front(), 360.0);
    EXPECT_DOUBLE_EQ(model.Wavelengths().back(), 830.0);
    ASSERT_EQ(model.SolarIrradiance().size(), 48u);
    EXPECT_DOUBLE_EQ(model.SolarIrradiance()[19], 1.8504);  // 550 nm
    EXPECT_DOUBLE_EQ(model.MieScattering()[7], 3.996e-6);
    EXPECT_DOUBLE_EQ(model.MieExtinction()[40], 4.44e-6);
    // 300 Dobson units over 15 km times the 600 nm cross section.
    EXPECT_NEAR(model.AbsorptionExtinction()[24], 5.374e18 * 5.019e-25, 1e-9);
    ASSERT_EQ(model.AbsorptionDensity().size(), 2u);
    const DensityProfileLayer& lower = model.AbsorptionDensity()[0];
    // The ozone tent: zero at 10 km, one at its 25 km peak.
    EXPECT_NEAR(lower.linearTerm * 10000.0f + lower.constantTerm, 0.0f, 1e-6f);
    EXPECT_NEAR(lower.linearTerm * 25000.0f + lower.constantTerm, 1.0f, 1e-6f);
    const DensityProfileLayer& upper = model.AbsorptionDensity()[1];
    EXPECT_NEAR(upper.linearTerm * 40000.0f + upper.constantTerm, 0.0f, 1e-6f);
}

TEST(AtmosphereModel, SampleSpectrumInterpolatesAndHoldsItsEnds) {
    AtmosphereModel model;
    model.InitSpectra();
    const auto& w = model.Wavelengths();
    const auto& s = model.SolarIrradiance();
    struct Case {
        double lambda;
        double expected;
    };
    const Case cases[] = {
        {300.0, 1.11776},                      // below the table: the first value
        {360.0, 1.11776},                      // on the first row
        {365.0, (1.11776 + 1.14259) / 2.0},    // halfway between two rows
        {552.5, 1.8504 * 0.75 + 1.8341 * 0.25},
        {830.0, 1.04992},                      // exactly the last row
        {900.0, 1.04992},                      // beyond it
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AtmosphereModel::SampleSpectrum(w, s, c.lambda), c.expected, 1e-12) << c.lambda;
    }
    EXPECT_EQ(AtmosphereModel::SampleSpectrum({}, {}, 500.0), 0.0);
}

TEST(AtmosphereModel, CieTableIsZeroAtItsEndsAndFollowsTheObserverCurves) {
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(SampleCieTable(360.0, column), 0.0);
        EXPECT_EQ(SampleCieTable(830.0, column), 0.0);
        EXPECT_EQ(SampleCieTable(200.0, column), 0.0);
    }
    EXPECT_EQ(SampleCieTable(555.0, 0), 0.0);
    EXPECT_EQ(SampleCieTable(555.0, 4), 0.0);
    // Peaks of the standard observer: y-bar 1.0 at 555 nm, x-bar 1.06 near 600 nm, z-bar
    // 1.78 near 445 nm; the fit stays within a few per cent.
    EXPECT_NEAR(SampleCieTable(555.0, 2), 1.0, 0.03);
    EXPECT_NEAR(SampleCieTable(600.0, 1), 1.062, 0.03);
    EXPECT_NEAR(SampleCieTable(445.0, 3), 1.78, 0.06);
    // Linear between the 5 nm rows.
    EXPECT_NEAR(SampleCieTable(557.5, 2), (SampleCieTable(555.0, 2) + SampleCieTable(560.0, 2)) / 2.0, 1e-12);
}

TEST(AtmosphereModel, LuminanceFactorsMatchThePublishedConversionOfTheSolarSpectrum) {
    AtmosphereModel* model = MakeSpectraModel();
    model->AddRef();
    // The factors the method publishes for this solar spectrum with the measured observer
    // tables; the analytic curves come within a few per cent.
    const ColorFactors sky = model->LuminanceFactors(-3);
    const double skyExpected[3] = {114974.916437, 71305.954816, 65310.548555};
    const ColorFactors sun = model->LuminanceFactors(0);
    const double sunExpected[3] = {98242.786222, 69954.398112, 66475.012354};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(sky[c] / skyExpected[c], 1.0, 0.04) << c;
        EXPECT_NEAR(sun[c] / sunExpected[c], 1.0, 0.04) << c;
    }
    // Light that falls off as lambda^-3 carries more blue, so the red factor grows most.
    EXPECT_GT(sky[0] / sun[0], sky[2] / sun[2]);
    model->Release();
}

TEST(AtmosphereModel, WhitePointChannelsAddUpToThreeAndAreNearlyNeutral) {
    AtmosphereModel model;
    model.InitSpectra();
    const ColorFactors white = model.WhitePoint();
    EXPECT_NEAR(white[0] + white[1] + white[2], 3.0, 1e-9);
    for (double channel : white) EXPECT_NEAR(channel, 1.0, 0.15);
}

TEST(AtmosphereModel, DensityProfilesAreEncodedAsTwoLayersInSceneUnits) {
    const DensityProfileLayer rayleigh{0.0f, 1.0f, -1.0f / 8000.0f, 0.0f, 0.0f};
    EncodedDensityProfile one = EncodeDensityProfile({rayleigh}, 20.0f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(one[i], 0.0f) << "the zero layer goes in front";
    EXPECT_EQ(one[5], 0.0f);
    EXPECT_EQ(one[6], 1.0f);
    EXPECT_FLOAT_EQ(one[7], -20.0f / 8000.0f);
    const DensityProfileLayer lower{25000.0f, 0.0f, 0.0f, 1.0f / 15000.0f, -2.0f / 3.0f};
    const DensityProfileLayer upper{0.0f, 0.0f, 0.0f, -1.0f / 15000.0f, 8.0f / 3.0f};
    EncodedDensityProfile two = EncodeDensityProfile({lower, upper}, 0.1f);
    EXPECT_FLOAT_EQ(two[0], 250000.0f);  // widths shrink by L: 25 km in 0.1 m units
    EXPECT_FLOAT_EQ(two[3], 0.1f / 15000.0f);
    EXPECT_FLOAT_EQ(two[4], -2.0f / 3.0f);
    EXPECT_FLOAT_EQ(two[8], -0.1f / 15000.0f);
    EXPECT_FLOAT_EQ(two[9], 8.0f / 3.0f);
    EncodedDensityProfile none = EncodeDensityProfile({}, 1.0f);
    for (float value : none) EXPECT_EQ(value, 0.0f);
}

}  // namespace
