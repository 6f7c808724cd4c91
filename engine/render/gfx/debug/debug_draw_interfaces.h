#pragma once
#include <cstdint>
#include <span>

#include "engine/core/dev/debug_drawer.h"
#include "engine/core/math/matrix.h"
#include "engine/core/object/referenced_object.h"

namespace rk::vadrel {
class IRenderResource;
struct PrimitiveVertex;
namespace ImplGpu {
class RenderingContextGpu;
}
}  // namespace rk::vadrel

namespace rk::gfx {

class DebugPipelineSet;

// A vertex as debug drawing callers give it: position, texture coordinates, colour.
struct DebugTexturedVertex {
    float position[3];
    float uv[2];
    uint32_t color;
};
static_assert(sizeof(DebugTexturedVertex) == 24);

// A line mesh given by its points and the point indices of its edges.
struct DebugLineMesh {
    std::span<const qel::math::Vector4> points;
    std::span<const int32_t[2]> edges;
};

// What the render integration drives of a debug drawing context, and what debug drawing
// code draws through. The developer tools make the one implementation; the render
// integration makes one per use through the factory registered with it. Colours are
// 0xRRGGBBAA.
class IDebugDrawContext {
public:
    virtual ~IDebugDrawContext() = default;

    // The programs the context draws with; without them nothing shows.
    virtual void SetPipelineSet(const DebugPipelineSet* set) = 0;
    // The frame's rendering context the drawing goes to; 2-D mode off.
    virtual void Attach(vadrel::ImplGpu::RenderingContextGpu* context) = 0;
    // Leaves nothing the drawing bound on the rendering context, and forgets it.
    virtual void Detach() = 0;
    // Drawing in the world through the camera's matrices.
    virtual void BeginWorld(const qel::math::Matrix44& view, const qel::math::Matrix44& projection) = 0;
    // Drawing on a view of the size in pixels, the origin at the top left.
    virtual void BeginScreen(uint32_t width, uint32_t height) = 0;
    // Everything drawn so far reaches the rendering context.
    virtual void Flush() = 0;

    // Topologies 0 to 3: points, lines, triangles, a triangle strip (anything else: lines).
    virtual bool DrawVertices(uint32_t topology, vadrel::IRenderResource* texture, const DebugTexturedVertex* vertices,
                              uint32_t count) = 0;
    virtual void DrawCapsule(const qel::math::Matrix44& matrix, float radius, float halfHeight, uint32_t color) = 0;
    virtual void DrawCapsuleCross(const qel::math::Matrix44& matrix, float radius, float halfHeight,
                                  uint32_t color) = 0;
    virtual void DrawBoxMinMax(const qel::math::Vector4& min, const qel::math::Vector4& max, uint32_t color) = 0;
    virtual void DrawBox(const qel::math::Matrix44& matrix, const qel::math::Vector4& halfExtents, uint32_t color) = 0;
    virtual void DrawDisc(const qel::math::Matrix44& matrix, float radius, uint32_t color) = 0;
    virtual void DrawCylinder(const qel::math::Matrix44& matrix, float radius, float height, uint32_t color) = 0;
    virtual void DrawShapeThreeWays(const qel::math::Matrix44& matrix, uint32_t color, uint32_t shape) = 0;
    virtual void DrawShape(const qel::math::Matrix44& matrix, uint32_t color, uint32_t shape) = 0;
    virtual void SetState(uint32_t block, uint32_t field, uint32_t value) = 0;
};

// Geometry kept for debug drawing (collision meshes and the like), made through the mesh
// factory registered with the render integration.
class IDebugMesh : public fnd::ReferencedObject {
public:
    explicit IDebugMesh(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}

    virtual void BuildTriangles(const dbg::DebugTriangleMesh& source) = 0;
    virtual void BuildWireframe(const dbg::DebugTriangleMesh& source) = 0;
    virtual void BuildLines(const DebugLineMesh& source) = 0;
    virtual void Copy(const IDebugMesh& other) = 0;
    virtual void SetColor(uint32_t rgba) = 0;
    virtual void Draw(IDebugDrawContext& context, const qel::math::Matrix44& matrix) const = 0;
};

// Draws into the frame's debug drawing context: called once per view the frame draws,
// with the context begun on the view's camera.
class DebugDrawClient {
public:
    virtual ~DebugDrawClient() = default;
    virtual void DrawDebug(IDebugDrawContext& context, int32_t viewIndex) = 0;
};

}  // namespace rk::gfx
