#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

namespace ImplGpu {
class BufferObjectGpu;
class RenderingContextGpu;
class RenderingDeviceGpu;
}  // namespace ImplGpu

// Topology codes of the rendering context.
inline constexpr uint32_t kTopologyPointList = 0;
inline constexpr uint32_t kTopologyLineList = 1;
inline constexpr uint32_t kTopologyLineStrip = 2;
inline constexpr uint32_t kTopologyTriangleList = 3;
inline constexpr uint32_t kTopologyTriangleStrip = 4;

// A vertex of the plain layout: position and a colour of four 8-bit channels.
struct PrimitiveVertex {
    float position[3];
    uint32_t color;
};
static_assert(sizeof(PrimitiveVertex) == 16);

// A vertex of the textured layout.
struct TexturedPrimitiveVertex {
    float position[3];
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(TexturedPrimitiveVertex) == 24);

// The draw of one built-in shape.
struct PrimitiveShape {
    uint32_t baseVertex;
    uint32_t firstIndex;
    uint32_t indexCount;
    uint32_t topology;
};

// Shader colour of a 0xAARRGGBB value: (R, G, B, A) / 255.
struct PrimitiveColor {
    float rgba[4];
};
[[nodiscard]] PrimitiveColor ToShaderColor(uint32_t argb);

class PrimitiveRenderer;

// A drawing client's state: the context it draws into, its current colour and matrices.
class PrimitiveBatch {
public:
    explicit PrimitiveBatch(PrimitiveRenderer* renderer) : renderer_(renderer) {}

    [[nodiscard]] ImplGpu::RenderingContextGpu* GetContext() const { return context_; }
    [[nodiscard]] uint32_t GetColor() const { return color_; }
    [[nodiscard]] const PrimitiveColor& GetShaderColor() const { return shaderColor_; }
    [[nodiscard]] uint32_t GetColorUploads() const { return colorUploads_; }
    [[nodiscard]] const float* GetWorldMatrix() const { return world_; }
    [[nodiscard]] bool GetTextureAlpha() const { return textureAlpha_; }

private:
    friend class PrimitiveRenderer;

    PrimitiveRenderer* renderer_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    uint32_t color_ = 0;  // 0 at first, so the first colour set always takes effect
    PrimitiveColor shaderColor_{};
    uint32_t colorUploads_ = 0;
    float view_[16] = {};
    float projection_[16] = {};
    float world_[16] = {};
    bool textureAlpha_ = false;
};

// Simple coloured or textured geometry without materials: eight built-in debug shapes
// held in resident buffers, and caller vertex arrays (the font system's glyph quads).
class PrimitiveRenderer final : public RefCountObject {
public:
    static constexpr uint32_t kShapeCount = 8;
    static constexpr uint32_t kShapeVertexCount = 77;
    static constexpr uint32_t kShapeIndexCount = 126;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    // Buffers the device cannot make stay null; drawing a shape then draws nothing.
    explicit PrimitiveRenderer(ImplGpu::RenderingDeviceGpu* device);
    ~PrimitiveRenderer() override;

    [[nodiscard]] static const PrimitiveShape& GetShape(uint32_t kind);
    // The built-in shapes' vertices and indices, in kind order.
    static void BuildShapes(PrimitiveVertex (&vertices)[kShapeVertexCount], uint16_t (&indices)[kShapeIndexCount]);

    void Begin(PrimitiveBatch& batch, ImplGpu::RenderingContextGpu* context, const float view[16],
               const float projection[16]);
    // False for a kind past the last or a renderer without its buffers.
    bool Draw(PrimitiveBatch& batch, const float world[16], uint32_t color, uint32_t kind);
    bool DrawVertices(PrimitiveBatch& batch, uint32_t topology, const float world[16], uint32_t vertexCount,
                      uint32_t indexCount, const PrimitiveVertex* vertices, const uint16_t* indices, uint32_t color);
    bool DrawTexturedVertices(PrimitiveBatch& batch, uint32_t topology, const float world[16], uint32_t vertexCount,
                              uint32_t indexCount, const TexturedPrimitiveVertex* vertices, const uint16_t* indices,
                              uint32_t color, bool textureAlpha);
    static void SetColor(PrimitiveBatch& batch, uint32_t color);

    [[nodiscard]] ImplGpu::BufferObjectGpu* GetVertexBuffer() const { return vertexBuffer_; }
    [[nodiscard]] ImplGpu::BufferObjectGpu* GetIndexBuffer() const { return indexBuffer_; }

private:
    static bool DrawFromMemory(PrimitiveBatch& batch, uint32_t topology, uint32_t vertexCount, uint32_t indexCount,
                               const void* vertices, const uint16_t* indices, uint32_t stride);

    ImplGpu::BufferObjectGpu* vertexBuffer_ = nullptr;
    ImplGpu::BufferObjectGpu* indexBuffer_ = nullptr;
};

}  // namespace rk::vadrel
