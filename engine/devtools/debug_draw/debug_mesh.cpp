#include "engine/devtools/debug_draw/debug_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/devtools/debug_draw/debug_draw_context.h"

namespace rk::gfx {

namespace {

using qel::math::Vector4;

constexpr float kSmallestNormalSquared = 1e-8f;
// A face too small to have a direction is shaded as if it faced up.
constexpr Vector4 kDefaultNormal{0.0f, 1.0f, 0.0f, 0.0f};
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Meshes of more points than 16-bit indices reach are cut to what they reach.
constexpr size_t kMostPoints = 65536;

uint32_t ReverseBytes(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Each colour byte but the lowest (alpha) times the shade, over 255.
uint32_t Shaded(uint32_t rgba, uint8_t shade) {
    uint32_t out = rgba & 0xFFu;
    for (int shift = 8; shift < 32; shift += 8) {
        const uint32_t channel = (rgba >> shift) & 0xFFu;
        out |= (channel * shade / 255u) << shift;
    }
    return out;
}

bool MeshHasPoints(std::span<const int32_t> indices, size_t pointCount) {
    return std::all_of(indices.begin(), indices.end(),
                       [&](int32_t index) { return index >= 0 && static_cast<size_t>(index) < pointCount; });
}

Vector4 FaceNormal(const Vector4& p0, const Vector4& p1, const Vector4& p2) {
    const Vector4 n = qel::math::Cross(qel::math::Subtract3(p0, p1), qel::math::Subtract3(p0, p2));
    const float lengthSquared = qel::math::Dot3(n, n);
    if (!(lengthSquared >= kSmallestNormalSquared)) return kDefaultNormal;
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return {n.x * inverse, n.y * inverse, n.z * inverse, 0.0f};
}

}  // namespace

void DebugMesh::CopyPoints(std::span<const Vector4> points) {
    vertices_.clear();
    const size_t count = std::min(points.size(), kMostPoints);
    for (size_t i = 0; i < count; ++i) vertices_.push_back({{points[i].x, points[i].y, points[i].z}, kWhite});
}

void DebugMesh::BuildTriangles(const dbg::DebugTriangleMesh& source) {
    vertices_.clear();
    indices_.clear();
    normals_.clear();
    topology_ = Topology::kTriangles;
    for (const int32_t(&triangle)[3] : source.triangles) {
        if (normals_.size() == kMostTriangles) break;
        if (!MeshHasPoints(triangle, source.points.size())) continue;
        const Vector4& p0 = source.points[triangle[0]];
        const Vector4& p1 = source.points[triangle[1]];
        const Vector4& p2 = source.points[triangle[2]];
        for (const Vector4* p : {&p0, &p1, &p2}) {
            indices_.push_back(static_cast<uint16_t>(vertices_.size()));
            vertices_.push_back({{p->x, p->y, p->z}, kWhite});
        }
        normals_.push_back(FaceNormal(p0, p1, p2));
    }
    SetColor(kWhite);
}

void DebugMesh::BuildWireframe(const dbg::DebugTriangleMesh& source) {
    StartLines(source.points);
    for (const int32_t(&triangle)[3] : source.triangles) {
        // A triangle's three edges go in whole or not at all.
        if (!MeshHasPoints(triangle, vertices_.size()) || indices_.size() + 6 > kMostIndices) continue;
        for (int edge = 0; edge < 3; ++edge) AddLine(triangle[edge], triangle[(edge + 1) % 3]);
    }
}

void DebugMesh::BuildLines(const DebugLineMesh& source) {
    StartLines(source.points);
    for (const int32_t(&edge)[2] : source.edges) {
        if (MeshHasPoints(edge, vertices_.size()) && indices_.size() + 2 <= kMostIndices) AddLine(edge[0], edge[1]);
    }
}

void DebugMesh::StartLines(std::span<const Vector4> points) {
    CopyPoints(points);
    indices_.clear();
    normals_.clear();
    topology_ = Topology::kLines;
}

void DebugMesh::AddLine(int32_t from, int32_t to) {
    indices_.push_back(static_cast<uint16_t>(from));
    indices_.push_back(static_cast<uint16_t>(to));
}

void DebugMesh::Copy(const IDebugMesh& source) {
    const auto* other = dynamic_cast<const DebugMesh*>(&source);
    if (other == nullptr || other == this) return;
    vertices_ = other->vertices_;
    indices_ = other->indices_;
    normals_ = other->normals_;
    topology_ = other->topology_;
}

void DebugMesh::SetColor(uint32_t rgba) {
    if (topology_ == Topology::kLines) {
        for (vadrel::PrimitiveVertex& vertex : vertices_) vertex.color = ReverseBytes(rgba);
        return;
    }
    const Vector4 down{0.0f, -1.0f, 0.0f, 0.0f};
    for (size_t face = 0; face < normals_.size(); ++face) {
        const float facing = qel::math::Dot3(normals_[face], down);
        const auto shade = static_cast<uint8_t>(std::clamp(127.5f - facing * 127.5f, 0.0f, 255.0f));
        const uint32_t color = ReverseBytes(Shaded(rgba, shade));
        for (size_t corner = 0; corner < 3; ++corner) vertices_[face * 3 + corner].color = color;
    }
}

void DebugMesh::Draw(IDebugDrawContext& target, const qel::math::Matrix44& matrix) const {
    auto* own = dynamic_cast<DebugDrawContext*>(&target);
    if (own == nullptr) return;
    DebugDrawContext& context = *own;
    vadrel::PrimitiveRenderer* renderer = context.GetRenderer();
    if (renderer == nullptr || vertices_.empty() || indices_.empty()) return;
    const bool lines = topology_ == Topology::kLines;
    const uint32_t run = lines ? kLineRun : kTriangleRun;
    const uint32_t topology = lines ? vadrel::kTopologyLineList : vadrel::kTopologyTriangleList;
    const auto indexCount = static_cast<uint32_t>(indices_.size());
    // The vertices carry the mesh's colours; the program's colour leaves them as they are.
    if (!context.BindPlainProgram(matrix, vadrel::PrimitiveRenderer::kWhite)) return;
    for (uint32_t first = 0; first < indexCount; first += run) {
        (void)renderer->DrawVertices(context.GetBatch(), topology, &matrix.m[0][0],
                                     static_cast<uint32_t>(vertices_.size()), std::min(run, indexCount - first),
                                     vertices_.data(), indices_.data() + first, vadrel::PrimitiveRenderer::kWhite);
    }
}

}  // namespace rk::gfx
