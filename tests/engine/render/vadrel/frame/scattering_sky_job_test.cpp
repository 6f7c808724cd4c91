#include "engine/render/vadrel/frame/scattering_sky_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace rk::vadrel;
using S = PrecomputeStep;

TEST(ScatteringSkyPrecompute, DrawsThreeHundredTwentyEightPassesInTableOrder) {
    const std::vector<S> steps = BuildPrecomputeSteps();
    ASSERT_EQ(steps.size(), 328u);
    EXPECT_EQ(steps[0], (S{S::kTransmittance, S::kTransmittanceTarget, 0, 0, 0, false}));
    EXPECT_EQ(steps[1], (S{S::kDirectIrradiance, S::kDeltaAndIrradiance, 0, 0, 0, false}));
    for (uint32_t slice = 0; slice < 32; ++slice) {
        EXPECT_EQ(steps[2 + slice], (S{S::kSingleScattering, S::kSingleScatteringSlice, slice, 0, 0, false}));
    }
    // Each order: 32 density slices, the indirect irradiance twice, 32 slices drawn twice.
    size_t at = 34;
    for (uint32_t order = 2; order <= 4; ++order) {
        for (uint32_t slice = 0; slice < 32; ++slice, ++at) {
            EXPECT_EQ(steps[at], (S{S::kScatteringDensity, S::kDensitySlice, slice, order, 0, false}));
        }
        EXPECT_EQ(steps[at++], (S{S::kIndirectIrradiance, S::kDeltaIrradiance, 0, order - 1, 0, false}));
        EXPECT_EQ(steps[at++], (S{S::kIndirectIrradiance, S::kIrradiance, 0, order - 1, 1, true}));
        for (uint32_t slice = 0; slice < 32; ++slice) {
            EXPECT_EQ(steps[at++], (S{S::kMultipleScattering, S::kDeltaRayleighSlice, slice, order, 0, false}));
            EXPECT_EQ(steps[at++], (S{S::kMultipleScattering, S::kScatteringSlice, slice, order, 1, true}));
        }
    }
    EXPECT_EQ(at, steps.size());
}

TEST(ScatteringSkyPrecompute, FinalTablesAreWrittenOnceAndThenOnlyAccumulated) {
    bool scatteringWritten = false;
    bool irradianceWritten = false;
    for (const S& step : BuildPrecomputeSteps()) {
        const bool writesScattering = step.target == S::kSingleScatteringSlice || step.target == S::kScatteringSlice;
        const bool writesIrradiance = step.target == S::kDeltaAndIrradiance || step.target == S::kIrradiance;
        if (writesScattering) {
            EXPECT_EQ(step.additive, scatteringWritten && step.target == S::kScatteringSlice);
        }
        if (writesIrradiance) {
            EXPECT_EQ(step.additive, irradianceWritten);
            irradianceWritten = true;
        }
        if (step.target == S::kSingleScatteringSlice && step.slice == 31) scatteringWritten = true;
        // Delta tables are always overwritten.
        if (step.target == S::kDensitySlice || step.target == S::kDeltaRayleighSlice ||
            step.target == S::kDeltaIrradiance) {
            EXPECT_FALSE(step.additive);
            EXPECT_EQ(step.flag, 0u);
        }
    }
}

TEST(ScatteringSkyJob, IsDynamicOnlyForAnEnabledSkyThatChangesEveryFrame) {
    struct Case {
        const char* name;
        void (*set)(SkyAtmosphereSettings&);
        bool fog;
        bool expected;
    };
    const Case cases[] = {
        {"static", [](SkyAtmosphereSettings&) {}, false, false},
        {"light shafts", [](SkyAtmosphereSettings& s) { s.crepuscularRayEnable = true; }, false, true},
        {"animated time", [](SkyAtmosphereSettings& s) { s.sunTimeAnimation = true; }, false, true},
        {"scattering", [](SkyAtmosphereSettings& s) { s.enableScattering = true; }, false, true},
        {"still clouds", [](SkyAtmosphereSettings& s) { s.cloudEnable = true; }, false, false},
        {"animated clouds",
         [](SkyAtmosphereSettings& s) {
             s.cloudEnable = true;
             s.cloudEnableAnimation = true;
         },
         false, true},
        {"animation without clouds", [](SkyAtmosphereSettings& s) { s.cloudEnableAnimation = true; }, false, false},
        {"fog without its component", [](SkyAtmosphereSettings& s) { s.heightFogEnable = true; }, false, false},
        {"fog with its component", [](SkyAtmosphereSettings& s) { s.heightFogEnable = true; }, true, true},
        {"disabled",
         [](SkyAtmosphereSettings& s) {
             s.enable = false;
             s.enableScattering = true;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SkyAtmosphereSettings settings;
        settings.enable = true;
        c.set(settings);
        EXPECT_EQ(ScatteringSkyJob::IsDynamic(settings, c.fog), c.expected) << c.name;
    }
}

TEST(ScatteringSkyJob, OnlyAppearanceChangesStartAPrecomputation) {
    struct Case {
        const char* name;
        void (*change)(SkyAtmosphereSettings&);
        bool precompute;
        bool sunMoved;
    };
    const Case cases[] = {
        {"scattering ratio", [](SkyAtmosphereSettings& s) { s.scatteringRatio = 0.5f; }, true, false},
        {"rayleigh colour", [](SkyAtmosphereSettings& s) { s.rayleighColor ^= 0x100u; }, true, false},
        {"ground albedo", [](SkyAtmosphereSettings& s) { s.groundAlbedo ^= 0x1000000u; }, true, false},
        {"sky intensity", [](SkyAtmosphereSettings& s) { s.skyIntensity = 0.5f; }, false, false},
        {"lunar intensity", [](SkyAtmosphereSettings& s) { s.lunarIntensity = 0.5f; }, false, true},
        {"illuminance scale", [](SkyAtmosphereSettings& s) { s.illuminanceScale = 0.5f; }, false, true},
        {"switched on", [](SkyAtmosphereSettings& s) { s.enable = true; }, true, false},
    };
    for (const Case& c : cases) {
        SkyAtmosphereSettings before;
        SkyAtmosphereSettings after = before;
        c.change(after);
        EXPECT_EQ(ScatteringSkyJob::NeedsPrecompute(after, before), c.precompute) << c.name;
        ScatteringSkyJob job(0, 0);
        EXPECT_TRUE(job.IsPrecomputePending()) << "a new job always precomputes";
        job.OnParameterChanged(after, before);
        EXPECT_EQ(job.IsSunMoved(), c.sunMoved) << c.name;
    }
    const SkyAtmosphereSettings same;
    EXPECT_FALSE(ScatteringSkyJob::NeedsPrecompute(same, same));
    SkyAtmosphereSettings off;
    SkyAtmosphereSettings on;
    on.enable = true;
    EXPECT_FALSE(ScatteringSkyJob::NeedsPrecompute(off, on)) << "switching off keeps the tables";
}

TEST(ScatteringSkyJob, SunDirectionFollowsAzimuthAndElevation) {
    struct Case {
        float azimuth, elevation;
        float x, y, z;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, -1.0f},
        {90.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {0.0f, 90.0f, 0.0f, 1.0f, 0.0f},
        {180.0f, 30.0f, 0.0f, 0.5f, 0.8660254f},
        {270.0f, -30.0f, -0.8660254f, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        const Float4 d = SunDirectionFromAngles(c.azimuth, c.elevation);
        EXPECT_NEAR(d.x, c.x, 1e-5f) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(d.y, c.y, 1e-5f);
        EXPECT_NEAR(d.z, c.z, 1e-5f);
        EXPECT_EQ(d.w, 0.0f);
    }
}

}  // namespace
