#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/base/sampler_description.h"

namespace rk::vadrel {
class IRenderResource;
class PrimitivePrograms;
class PrimitiveRenderer;
struct PrimitiveVertex;
struct TexturedPrimitiveVertex;
}  // namespace rk::vadrel

namespace rk::gfx {


// The drawing state of the primitive programs between Begin and End: the colour, the
// matrices and the optional add colour, alpha threshold and sampler. Setters take effect
// at the next draw; Begin resets the colour and the sampler.
class PrimitiveDrawContext {
public:
    // Values every draw of a view shares.
    struct ViewValues {
        qel::math::Matrix44 view{};
        qel::math::Matrix44 projection{};
        float alphaThreshold[4] = {};
        float addColour[4] = {};
    };
    // Values of one draw.
    struct DrawValues {
        bool textureAlpha = false;
        bool alphaThreshold = false;
        qel::math::Matrix44 world{};
        float colour[4] = {};
        const void* texture = nullptr;
        vadrel::SamplerDescription sampler{};
    };

    PrimitiveDrawContext() = default;

    // The renderer of the built-in shapes and the programs the draws below use (either may
    // be null: draws then do nothing).
    void Initialize(vadrel::PrimitiveRenderer* renderer, const vadrel::PrimitivePrograms* programs = nullptr) {
        renderer_ = renderer;
        programs_ = programs;
    }
    // Starts drawing on `context` (a rendering context) with the view's matrices; the
    // colour becomes white.
    void Begin(void* context, const qel::math::Matrix44& view, const qel::math::Matrix44& projection);
    // Ends drawing; what the draws bound is unbound once here, not after every draw.
    void End();

    // Caller vertex arrays, read during the call only. False outside Begin and End, without
    // programs, or for an empty array.
    bool DrawIndexed(uint32_t topology, const qel::math::Matrix44& world, uint32_t indexCount, uint32_t vertexCount,
                     const uint16_t* indices, const vadrel::PrimitiveVertex* vertices, uint32_t argb);
    bool DrawIndexedTextured(uint32_t topology, const qel::math::Matrix44& world, uint32_t indexCount,
                             uint32_t vertexCount, const uint16_t* indices,
                             const vadrel::TexturedPrimitiveVertex* vertices, vadrel::IRenderResource* texture,
                             uint32_t argb, bool textureAlpha);

    // Colour as 0xAARRGGBB; the same colour twice writes once.
    void SetColor(uint32_t argb);
    void SetAddColor(const float colour[4]);
    void SetAlphaThreshold(bool enable, const float threshold[4]);
    void SetSamplerState(const vadrel::SamplerDescription& sampler) { draw_.sampler = sampler; }

    [[nodiscard]] bool IsDrawing() const { return context_ != nullptr; }
    [[nodiscard]] vadrel::PrimitiveRenderer* GetRenderer() const { return renderer_; }
    [[nodiscard]] const ViewValues& GetViewValues() const { return view_; }
    [[nodiscard]] const DrawValues& GetDrawValues() const { return draw_; }
    // How many times the colour value was written: a draw's cost when it changes.
    [[nodiscard]] uint32_t GetColourWrites() const { return colourWrites_; }

private:
    bool Draw(uint32_t program, uint32_t topology, const qel::math::Matrix44& world, uint32_t indexCount,
              uint32_t vertexCount, const uint16_t* indices, const void* vertices, uint32_t stride);

    void* context_ = nullptr;
    vadrel::PrimitiveRenderer* renderer_ = nullptr;
    const vadrel::PrimitivePrograms* programs_ = nullptr;
    uint32_t cachedColour_ = 0;
    uint32_t colourWrites_ = 0;
    bool drawnSinceBegin_ = false;
    DrawValues draw_;
    ViewValues view_;
};

}  // namespace rk::gfx
