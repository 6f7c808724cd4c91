#pragma once
#include <cstring>

#include "engine/render/vadrel/frame/fx_parameter_stack.h"

namespace rk::vadrel::frame_test {

// A view's FX values held as plain fields: the frame's tests set what a job reads without
// the post-effect layer's parameter set.
struct FxParameterValues final : FxParameterReader {
    FxTargetSizeParameters targetSizes;
    FxFrameSwitches switches;
    FxColorFilterParameters colorFilter;
    float lodLayerRange[kLodLayerCount] = {};
    bool hasLightField = false;
    FxLightFieldColors lightField;
    bool hasSky = false;
    SkyAtmosphereSettings sky;
    bool hasShadow = false;
    FxShadowSettings shadow;
    FxRenderOptionValues renderOption;

    FxTargetSizeParameters GetTargetSizes() const override { return targetSizes; }
    FxFrameSwitches GetSwitches() const override { return switches; }
    FxColorFilterParameters GetColorFilter() const override { return colorFilter; }
    const float* GetLodLayerRanges() const override { return lodLayerRange; }
    bool GetLightFieldColors(FxLightFieldColors* out) const override {
        if (hasLightField && out != nullptr) *out = lightField;
        return hasLightField;
    }
    bool GetSkyAtmosphere(SkyAtmosphereSettings* out) const override {
        if (hasSky && out != nullptr) *out = sky;
        return hasSky;
    }
    bool GetShadowSettings(FxShadowSettings* out) const override {
        if (hasShadow && out != nullptr) *out = shadow;
        return hasShadow;
    }
    FxRenderOptionValues GetRenderOptionValues() const override { return renderOption; }
};

}  // namespace rk::vadrel::frame_test
