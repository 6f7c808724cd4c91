#include "engine/render/gfx/primitive/primitive_draw_context.h"

#include <algorithm>
#include <cstring>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/primitive_programs.h"
#include "engine/render/resource/primitive_renderer.h"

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

void PrimitiveDrawContext::End() {
    // The draws of one block share their bindings; the passes after the block must not
    // find the block's program, buffers or texture still bound.
    if (drawnSinceBegin_ && context_ != nullptr) {
        static_cast<vadrel::ImplGpu::RenderingContextGpu*>(context_)->UnbindAll();
    }
    drawnSinceBegin_ = false;
    context_ = nullptr;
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

bool PrimitiveDrawContext::DrawIndexed(uint32_t topology, const qel::math::Matrix44& world, uint32_t indexCount,
                                       uint32_t vertexCount, const uint16_t* indices,
                                       const vadrel::PrimitiveVertex* vertices, uint32_t argb) {
    draw_.world = world;
    SetColor(argb);
    draw_.texture = nullptr;
    return Draw(vadrel::PrimitivePrograms::kPlain, topology, world, indexCount, vertexCount, indices, vertices,
                sizeof(vadrel::PrimitiveVertex));
}

bool PrimitiveDrawContext::DrawIndexedTextured(uint32_t topology, const qel::math::Matrix44& world,
                                               uint32_t indexCount, uint32_t vertexCount, const uint16_t* indices,
                                               const vadrel::TexturedPrimitiveVertex* vertices,
                                               vadrel::IRenderResource* texture, uint32_t argb, bool textureAlpha) {
    draw_.world = world;
    SetColor(argb);
    draw_.texture = texture;
    draw_.textureAlpha = textureAlpha;
    return Draw(vadrel::PrimitivePrograms::kTextured, topology, world, indexCount, vertexCount, indices, vertices,
                sizeof(vadrel::TexturedPrimitiveVertex));
}

bool PrimitiveDrawContext::Draw(uint32_t program, uint32_t topology, const qel::math::Matrix44& world,
                                uint32_t indexCount, uint32_t vertexCount, const uint16_t* indices,
                                const void* vertices, uint32_t stride) {
    auto* context = static_cast<vadrel::ImplGpu::RenderingContextGpu*>(context_);
    if (context == nullptr || programs_ == nullptr || vertices == nullptr || vertexCount == 0) {
        return false;
    }
    vadrel::PrimitiveConstants constants{};
    std::memcpy(constants.world, &world, sizeof(constants.world));
    std::memcpy(constants.view, &view_.view, sizeof(constants.view));
    std::memcpy(constants.projection, &view_.projection, sizeof(constants.projection));
    std::copy(draw_.colour, draw_.colour + 4, constants.colour);
    std::copy(view_.alphaThreshold, view_.alphaThreshold + 4, constants.alphaThreshold);
    std::copy(view_.addColour, view_.addColour + 4, constants.addColour);
    constants.switches[0] = draw_.textureAlpha ? 1u : 0u;
    constants.switches[1] = draw_.alphaThreshold ? 1u : 0u;
    const auto which = static_cast<vadrel::PrimitivePrograms::Program>(program);
    if (!programs_->Bind(context, which, constants)) {
        return false;
    }
    if (which == vadrel::PrimitivePrograms::kTextured) {
        auto* texture = static_cast<vadrel::IRenderResource*>(const_cast<void*>(draw_.texture));
        context->SetShaderResource(vadrel::ImplGpu::kStagePixel, 0, texture, true);
        context->SetSampler(vadrel::ImplGpu::kStagePixel, 0, &draw_.sampler, true);
    }
    context->SetPrimitiveTopology(topology);
    const bool drawn = indices != nullptr && indexCount != 0
                           ? context->DrawIndexedUser(indices, indexCount, vertices, vertexCount, stride)
                           : context->DrawUser(vertices, vertexCount, stride);
    drawnSinceBegin_ = true;
    return drawn;
}

}  // namespace rk::gfx
