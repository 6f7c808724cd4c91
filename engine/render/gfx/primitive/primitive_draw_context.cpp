#include "engine/render/gfx/primitive/primitive_draw_context.h"

#include <algorithm>

namespace rk::gfx {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kByteToUnit = 1.0f / 255.0f;
// Linear filtering everywhere, wrapping addresses.
constexpr vadrel::SamplerDescription kBeginSampler{1, 1, 1, 0, 0, 0, 0, 0.0f};

float ColourChannel(uint32_t argb, uint32_t shift) { return static_cast<float>((argb >> shift) & 0xFFu) * kByteToUnit; }

}  // namespace

void PrimitiveDrawContext::Begin(void* context, const qel::math::Matrix44& view,
                                 const qel::math::Matrix44& projection) {
    context_ = context;
    // A zero cache makes the white below a change, so Begin always writes the colour.
    cachedColour_ = 0;
    SetColor(kWhite);
    view_.view = view;
    view_.projection = projection;
    draw_.sampler = kBeginSampler;
}

void PrimitiveDrawContext::SetColor(uint32_t argb) {
    if (argb == cachedColour_) {
        return;
    }
    draw_.colour[0] = ColourChannel(argb, 16);
    draw_.colour[1] = ColourChannel(argb, 8);
    draw_.colour[2] = ColourChannel(argb, 0);
    draw_.colour[3] = ColourChannel(argb, 24);
    cachedColour_ = argb;
    ++colourWrites_;
}

void PrimitiveDrawContext::SetAddColor(const float colour[4]) { std::copy(colour, colour + 4, view_.addColour); }

void PrimitiveDrawContext::SetAlphaThreshold(bool enable, const float threshold[4]) {
    draw_.alphaThreshold = enable;
    std::copy(threshold, threshold + 4, view_.alphaThreshold);
}

}  // namespace rk::gfx
