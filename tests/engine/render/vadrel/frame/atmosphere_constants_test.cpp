#include "engine/render/vadrel/frame/atmosphere_constants.h"

#include <gtest/gtest.h>

#include "engine/render/vadrel/frame/atmosphere_model.h"
#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"

namespace {

using namespace rk::vadrel;
using C = AtmosphereConstants;

class AtmosphereConstantsBuild : public ::testing::Test {
protected:
    void SetUp() override { model_.InitSpectra(); }
    AtmosphereConstants Build(const SkyAtmosphereSettings& settings, float fill = 0.0f) {
        AtmosphereConstants block;
        block.values.fill(fill);
        BuildAtmosphereConstants(model_, kPrecomputedWavelengths, settings, &block);
        return block;
    }
    AtmosphereModel model_;
};

TEST_F(AtmosphereConstantsBuild, DefaultsGiveThePlanetAndTheRayleighCoefficientsInTwentyMetreUnits) {
    const AtmosphereConstants block = Build(SkyAtmosphereSettings{});
    const float* v = block.values.data();
    EXPECT_FLOAT_EQ(v[C::kSolarIrradiance + 0], 1.474f);  // 680 nm
    EXPECT_FLOAT_EQ(v[C::kSolarIrradiance + 1], 1.8504f);  // 550 nm
    EXPECT_FLOAT_EQ(v[C::kSolarIrradiance + 2], 1.91198f);  // 440 nm
    EXPECT_FLOAT_EQ(v[C::kSunAngularRadius], 0.004675f);
    EXPECT_FLOAT_EQ(v[C::kBottomRadius], 318000.0f);
    EXPECT_FLOAT_EQ(v[C::kTopRadius], 321000.0f);
    // 15, 34, 99 of 255 x 1e-4 per metre, times 20 m per unit.
    EXPECT_NEAR(v[C::kRayleighScattering + 0], 5.882e-6f * 20.0f, 1e-7f);
    EXPECT_NEAR(v[C::kRayleighScattering + 1], 1.3333e-5f * 20.0f, 1e-7f);
    EXPECT_NEAR(v[C::kRayleighScattering + 2], 3.8824e-5f * 20.0f, 1e-7f);
    EXPECT_FLOAT_EQ(v[C::kRayleighDensity + 6], 1.0f);
    EXPECT_FLOAT_EQ(v[C::kRayleighDensity + 7], -20.0f / 8000.0f);
    EXPECT_FLOAT_EQ(v[C::kMieDensity + 7], -20.0f / 1200.0f);
    EXPECT_FLOAT_EQ(v[C::kMieScattering + 1], 3.996e-6f * 20.0f);
    EXPECT_FLOAT_EQ(v[C::kMieExtinction + 2], 4.44e-6f * 20.0f);
    EXPECT_FLOAT_EQ(v[C::kMiePhaseG], 0.8f);
    EXPECT_FLOAT_EQ(v[C::kAbsorptionDensity + 0], 25000.0f / 20.0f);
    EXPECT_NEAR(v[C::kAbsorptionExtinction + 1], 5.374e18 * 3.5e-25 * 20.0, 1e-9);  // 550 nm
    EXPECT_NEAR(v[C::kGroundAlbedo + 0], 0.102f, 1e-3f);
    EXPECT_FLOAT_EQ(v[C::kMuSMin], -0.2079116f);
}

TEST_F(AtmosphereConstantsBuild, ScatteringRatioScalesCoefficientsUpAndLengthsDown) {
    struct Case {
        float ratio;
        float unit;
    };
    for (const Case c : {Case{0.0f, 0.1f}, Case{0.5f, 10.05f}, Case{1.0f, 20.0f}}) {
        SkyAtmosphereSettings settings;
        settings.scatteringRatio = c.ratio;
        EXPECT_FLOAT_EQ(AtmosphereLengthUnit(c.ratio), c.unit);
        const AtmosphereConstants block = Build(settings);
        EXPECT_NEAR(block.values[C::kBottomRadius] / (6.36e6f / c.unit), 1.0f, 1e-6f) << c.ratio;
        EXPECT_NEAR(block.values[C::kMieScattering] / (3.996e-6f * c.unit), 1.0f, 1e-6f) << c.ratio;
        EXPECT_NEAR(block.values[C::kAbsorptionDensity] / (25000.0f / c.unit), 1.0f, 1e-6f) << c.ratio;
    }
    SkyAtmosphereSettings widest;
    widest.scatteringRatio = 0.0f;
    EXPECT_FLOAT_EQ(Build(widest).values[C::kBottomRadius], 6.36e7f);
}

TEST_F(AtmosphereConstantsBuild, AlphaBytesAreIgnoredAndTheLastThreeFloatsAreLeftAsTheyWere) {
    SkyAtmosphereSettings settings;
    settings.rayleighColor = 0x000000FFu;  // black, opaque
    settings.groundAlbedo = 0x336699EEu;
    const AtmosphereConstants block = Build(settings, 7.0f);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(block.values[C::kRayleighScattering + c], 0.0f);
    EXPECT_FLOAT_EQ(block.values[C::kGroundAlbedo + 0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(block.values[C::kGroundAlbedo + 1], 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(block.values[C::kGroundAlbedo + 2], 0x99 / 255.0f);
    for (uint32_t i = C::kWrittenFloats; i < C::kFloats; ++i) EXPECT_EQ(block.values[i], 7.0f) << i;
    AtmosphereConstants zero = Build(settings);
    for (uint32_t i = C::kWrittenFloats; i < C::kFloats; ++i) EXPECT_EQ(zero.values[i], 0.0f) << i;
}

}  // namespace
