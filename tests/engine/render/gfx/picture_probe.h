#pragma once
// The pieces the whole-frame picture tests share to build their scenes and to read what a
// picture shows at a point of the world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "tests/engine/render/device/picture_check.h"

namespace picture_test {

// The sun's shadow as the lit pictures take it: one manual cascade of eight units around the
// scene's centre, fading out only over its last unit, with a few texels' worth of depth bias so
// that a surface does not shadow itself.
inline void UseOneShadowCascade(rk::vadrel::VadrelFxParameter& fx, bool enable) {
    fx.shadowmap.enable = enable;
    fx.shadowmap.shadowRangeType = rk::vadrel::FxShadowMapParameter::SHADOW_RANGE_TYPE_POSITION_MANUAL;
    fx.shadowmap.sceneRange = 8.0f;
    fx.shadowmap.partitionType = rk::vadrel::FxShadowMapParameter::PARTITION_MANUAL;
    fx.shadowmap.fadeoutDistance = 1.0f;
    fx.shadowmap.bias = 8.0f;
}

// A material whose only value is its base colour; null when it cannot be built.
inline rk::vadrel::Material* MakeBaseColourMaterial(const float (&colour)[4]) {
    namespace vadrel = rk::vadrel;
    vadrel::ScratchAllocator scratch;
    vadrel::MaterialBuilder builder(&scratch);
    vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern("diffuse_color");
    uint32_t words[4];
    std::memcpy(words, colour, sizeof(words));
    builder.AddVectors(vadrel::kMaterialValueFloatVectors, name, words);
    if (!builder.EndMeasure(nullptr)) {
        name->Release();
        return nullptr;
    }
    builder.AddVectors(vadrel::kMaterialValueFloatVectors, name, words);
    vadrel::Material* material = builder.Finish(false);
    name->Release();
    return material;
}

// The channels of the texel a world point is seen at through the first view, in a picture
// drawn `width` by `height`; null outside the picture.
inline const uint8_t* ChannelsSeenAt(const Image& image, const qel::math::Vector4& world, uint32_t width,
                                     uint32_t height) {
    const rk::gfnd::RenderViewInfo* view = rk::gfnd::GraphicsContext::GetInstance()->GetView(0);
    qel::math::Matrix44 viewProjection;
    qel::math::MultiplyMatrix4x4(&viewProjection, view->view, view->projection);
    const qel::math::Vector4 clip = qel::math::TransformPoint(viewProjection, world);
    const auto x = static_cast<uint32_t>((clip.x / clip.w * 0.5f + 0.5f) * width);
    const auto y = static_cast<uint32_t>((0.5f - clip.y / clip.w * 0.5f) * height);
    if (x >= image.width || y >= image.height) return nullptr;
    return &image.texels[(size_t{y} * image.width + x) * 4];
}

// The mean of the three channels of the texel a world point is seen at; -1 outside.
inline float BrightnessSeenAt(const Image& image, const qel::math::Vector4& world, uint32_t width, uint32_t height) {
    const uint8_t* texel = ChannelsSeenAt(image, world, width, height);
    if (texel == nullptr) return -1.0f;
    return (texel[0] + texel[1] + texel[2]) / 3.0f;
}

// Whether a texel of the picture differs plainly from the picture's top left corner, where
// the tests' scenes show only their background.
inline bool StandsOutFromCorner(const Image& image, const uint8_t* texel) {
    constexpr int kPlainDifference = 30;
    const uint8_t* background = image.texels.data();
    int difference = 0;
    for (int c = 0; c < 3; ++c) difference += std::abs(int{texel[c]} - int{background[c]});
    return difference > kPlainDifference;
}

}  // namespace picture_test
