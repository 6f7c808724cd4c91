#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/string/dynamic_string.h"

namespace rk::fnd {
class RflTypeRecord;
}

namespace rk::game {

// Parameters of decorated text: a technique draws the glyphs in up to five passes, each with
// a rim (outline), a gradation and a blur. Colours are four bytes in the order the defaults
// give them. Objects get their default values from the reflection registry's constructors.

struct DecoBlurParam {
    int32_t radius;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoBlurParam) == 4);

struct DecoGradationParam {
    // Stored as a signed byte; the reflection enum "Orientation".
    enum Orientation : int8_t {
        kOrientationNone = 0,
        kOrientationHorizontal = 1,
        kOrientationVertical = 2,
        kOrientationDiagonal = 3,
    };

    int8_t orientation;
    int8_t srcPosX;
    int8_t srcPosY;
    int8_t dstPosX;
    int8_t dstPosY;
    uint8_t padding[3];
    rk::fnd::RflColor8 srcColor;
    rk::fnd::RflColor8 dstColor;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoGradationParam) == 16);
static_assert(offsetof(DecoGradationParam, dstPosY) == 4);
static_assert(offsetof(DecoGradationParam, srcColor) == 8);
static_assert(offsetof(DecoGradationParam, dstColor) == 12);

struct DecoRimParam {
    rk::fnd::RflColor8 color;
    int32_t thickness;
    int32_t offsetX;
    int32_t offsetY;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoRimParam) == 16);
static_assert(offsetof(DecoRimParam, offsetY) == 12);

struct DecoPassParam {
    DecoRimParam rim;
    DecoGradationParam gradation;
    DecoBlurParam blur;
    bool avoidEdgeArtifact;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoPassParam) == 40);
static_assert(offsetof(DecoPassParam, gradation) == 16);
static_assert(offsetof(DecoPassParam, blur) == 32);
static_assert(offsetof(DecoPassParam, avoidEdgeArtifact) == 36);


// Colours of the decoration editor's preview: the client area, the window's alpha and the
// two guide colours of a gradation.
struct DecoConfigParam {
    rk::fnd::RflColor8 clientColor;
    uint8_t windowAlpha;
    uint8_t padding[3];
    rk::fnd::RflColor8 startGradationGuideColor;
    rk::fnd::RflColor8 endGradationGuideColor;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoConfigParam) == 16);
static_assert(offsetof(DecoConfigParam, windowAlpha) == 4);
static_assert(offsetof(DecoConfigParam, startGradationGuideColor) == 8);
static_assert(offsetof(DecoConfigParam, endGradationGuideColor) == 12);


// One named decoration technique: the glyph colour and gradation, how its layers blend and
// up to five passes.
struct DecoTechParam {
    static constexpr uint32_t kMaxPasses = 5;

    // Stored as a signed byte; the reflection enum "DecoLayerBlendOp".
    enum LayerBlendOp : int8_t {
        kLayerBlendOpBlend = 0,
        kLayerBlendOpSubtractAlpha = 1,
    };

    qel::ut::DynamicString name;
    rk::fnd::RflColor8 fontColor;
    DecoGradationParam fontGradParam;
    int8_t layerBlendOp;
    uint8_t padding[3];
    int32_t numPasses;
    DecoPassParam passParams[kMaxPasses];

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoTechParam) == 248);
static_assert(offsetof(DecoTechParam, fontColor) == 16);
static_assert(offsetof(DecoTechParam, fontGradParam) == 20);
static_assert(offsetof(DecoTechParam, layerBlendOp) == 36);
static_assert(offsetof(DecoTechParam, numPasses) == 40);
static_assert(offsetof(DecoTechParam, passParams) == 44);

// The root class of the text decoration parameter file: a table of techniques, looked up
// by name (the non-empty ones) and by index.
struct DecoTechParams {
    static constexpr uint32_t kTechniqueCount = 512;

    DecoTechParam params[kTechniqueCount];

    // The reflection record of "DecoTechParams", through which the decoration service
    // reaches the technique table.
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DecoTechParams) == 0x1F000);

}  // namespace rk::game
