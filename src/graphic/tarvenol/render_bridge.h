#pragma once
#include <cstdint>

// The legacy 2D layer sits far below the renderer, so it reaches the GL device through this
// bridge, which a layer that owns the renderer fills and registers at start-up. Everything
// the legacy layer hands over is plain data in the renderer's own codes.
namespace Tarvenol {

// Vertices as the primitive programs read them: colour bytes red, green, blue, alpha.
struct PlainVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
};
static_assert(sizeof(PlainVertex) == 16);

struct TexturedVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(TexturedVertex) == 24);

// Blend factors: 0 zero, 1 one, 2 source alpha, 3 destination alpha, 4 inverse source
// alpha, 5 inverse destination alpha, 6 destination colour, 7 source colour; operations:
// 0 add, 1 subtract, 2 reverse subtract.
struct BlendState {
    uint8_t enable = 1;
    uint8_t colourSource = 2;
    uint8_t colourDestination = 4;
    uint8_t colourOperation = 0;
    uint8_t alphaSource = 1;
    uint8_t alphaDestination = 0;
    uint8_t alphaOperation = 0;
    uint8_t colourWrite = 1;
    uint8_t alphaWrite = 1;
    bool operator==(const BlendState&) const = default;
};

// Comparisons: 0 never, 1 less, 2 equal, 3 less or equal, 4 greater, 5 not equal,
// 6 greater or equal, 7 always. Stencil operations: 0 keep, 1 zero, 2 replace, ...
struct DepthStencilState {
    uint8_t depthTest = 0;
    uint8_t depthWrite = 0;
    uint8_t depthComparison = 3;
    uint8_t stencil = 0;
    uint8_t stencilComparison = 7;
    uint8_t stencilReference = 0xFF;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    uint8_t stencilFail = 0;
    uint8_t stencilDepthFail = 0;
    uint8_t stencilPass = 0;
    bool operator==(const DepthStencilState&) const = default;
};

// Filters (mip, magnify, minify): 1 linear, 0 point; addresses (u, v, w): 0 wrap,
// 1 mirror, 2 clamp.
struct SamplerRecord {
    uint32_t filter[3] = {1, 1, 1};
    uint32_t address[3] = {2, 2, 2};
    uint8_t flag = 0;
    float bias = 0.0f;
    bool operator==(const SamplerRecord&) const = default;
};

// Everything a batch draws with besides its vertices: two batches with equal states and
// texture may be drawn as one.
struct BatchStates {
    BlendState blend;
    DepthStencilState depthStencil;
    SamplerRecord sampler;
    float addColour[4] = {};
    uint8_t alphaTest = 0;
    float alphaThreshold[4] = {};
    bool operator==(const BatchStates&) const = default;
};

// One indexed triangle-list draw in virtual-screen space (1,920 x 1,080, y up, z from
// +1,000 near to -1,000 far), vertices already in their final place.
struct DrawBatch {
    const BatchStates* states = nullptr;
    void* texture = nullptr;  // native texture of the bridge; null draws untextured
    bool textured = false;    // vertices are TexturedVertex, else PlainVertex
    const void* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

// Called by the bridge when the engine draws a legacy renderable: `context` is the render
// context the drawing goes to (opaque here).
using RenderCallback = void (*)(void* owner, void* context);

class RenderBridge {
public:
    virtual ~RenderBridge() = default;

    // A renderable of the HUD group kept sorted by `order`; null when none can be made.
    virtual void* CreateRenderable(void* owner, RenderCallback render, uint8_t order) = 0;
    // Takes the renderable out of its group and adds it again with the new order.
    virtual void SetRenderableOrder(void* renderable, uint8_t order) = 0;
    virtual void ReleaseRenderable(void* renderable) = 0;

    // False when nothing could be drawn (no device, no program).
    virtual bool Draw(void* context, const DrawBatch& batch) = 0;

    // A texture made from a DDS or TGA file's bytes, with one reference; null when the
    // device refuses them.
    virtual void* CreateTexture(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) = 0;
    virtual void ReleaseTexture(void* texture) = 0;

    // The colour the frame is cleared to, red, green, blue, alpha from 0 to 1.
    virtual void SetScreenColor(const float colour[4]) = 0;
    virtual void GetMainViewSize(uint32_t* width, uint32_t* height) = 0;
    virtual void SetRenderSize(uint32_t width, uint32_t height) = 0;
};

// The registered bridge, or null (the legacy layer then draws nothing and makes no
// textures).
void SetRenderBridge(RenderBridge* bridge);
[[nodiscard]] RenderBridge* GetRenderBridge();

}  // namespace Tarvenol
