#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/dev/debug_drawer.h"
#include "engine/core/math/matrix.h"
#include "engine/core/object/referenced_object.h"
#include "engine/render/gfx/debug/debug_draw_interfaces.h"
#include "engine/render/resource/primitive_renderer.h"

namespace rk::gfx {

class DebugDrawContext;

// Geometry kept for debug drawing: coloured vertices, 16-bit indices, one normal per
// triangle, as a triangle list (shaded by how each face is turned) or a line list.
class DebugMesh final : public IDebugMesh {
public:
    enum class Topology : uint32_t { kTriangles = 0, kLines = 1 };
    static constexpr uint32_t kMostIndices = 65535;
    static constexpr uint32_t kMostTriangles = kMostIndices / 3;
    // Index runs per draw: whole triangles, whole lines.
    static constexpr uint32_t kTriangleRun = 65535;
    static constexpr uint32_t kLineRun = 65534;

    explicit DebugMesh(qel::fnd::IAllocator* allocator) : IDebugMesh(allocator) {}

    // Each triangle with three vertices of its own, white; at most kMostTriangles triangles.
    // Triangles naming a point the source does not have are left out.
    void BuildTriangles(const dbg::DebugTriangleMesh& source) override;
    // The source's points and each triangle's three edges, white.
    void BuildWireframe(const dbg::DebugTriangleMesh& source) override;
    // The source's points and its edges, white.
    void BuildLines(const DebugLineMesh& source) override;
    // Another debug mesh's geometry; a mesh of another kind copies nothing.
    void Copy(const IDebugMesh& other) override;
    // 0xRRGGBBAA; triangle faces are shaded by how far they face up.
    void SetColor(uint32_t rgba) override;
    // Through a context of the developer tools' kind; any other draws nothing.
    void Draw(IDebugDrawContext& context, const qel::math::Matrix44& matrix) const override;

    [[nodiscard]] Topology GetTopology() const { return topology_; }
    [[nodiscard]] const std::vector<vadrel::PrimitiveVertex>& GetVertices() const { return vertices_; }
    [[nodiscard]] const std::vector<uint16_t>& GetIndices() const { return indices_; }
    [[nodiscard]] const std::vector<qel::math::Vector4>& GetNormals() const { return normals_; }

private:
    void CopyPoints(std::span<const qel::math::Vector4> points);
    void StartLines(std::span<const qel::math::Vector4> points);
    // Both points are known to be in the mesh.
    void AddLine(int32_t from, int32_t to);

    std::vector<vadrel::PrimitiveVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<qel::math::Vector4> normals_;
    Topology topology_ = Topology::kTriangles;
};

}  // namespace rk::gfx
