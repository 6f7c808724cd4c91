#include "engine/render/gfx/primitive/primitive_renderer.h"

#include <cmath>
#include <numbers>

namespace rk::vadrel {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The pyramid's apex height: a rounded constant, kept as drawn.
constexpr float kPyramidApexHeight = 2.4494f;
constexpr uint32_t kHalfCirclePoints = 12;
constexpr uint32_t kDoubleConeLines = 6;
constexpr uint32_t kCirclePoints = 24;
constexpr uint32_t kBoxCornerCount = 8;
constexpr uint32_t kBoxTriangleIndexCount = 36;

constexpr uint16_t kBoxEdgeIndices[] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
constexpr uint16_t kBoxTriangleIndices[kBoxTriangleIndexCount] = {
    0, 1, 2, 0, 2, 3, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7, 4, 5, 6, 4, 6, 7};
constexpr uint16_t kPyramidIndices[] = {0, 1, 0, 2, 0, 3, 0, 4};
constexpr uint32_t kShapeTopologies[PrimitiveRenderer::kShapeKindCount] = {
    PrimitiveRenderer::kLineList,  PrimitiveRenderer::kLineStrip, PrimitiveRenderer::kLineList,
    PrimitiveRenderer::kLineStrip, PrimitiveRenderer::kLineStrip, PrimitiveRenderer::kLineList,
    PrimitiveRenderer::kLineList,  PrimitiveRenderer::kTriangleList};

PrimitiveVertex White(float x, float y, float z) { return {x, y, z, PrimitiveRenderer::kWhite}; }

// Appends a kind's vertices and indices, recording where they start.
class ShapeTableWriter {
public:
    explicit ShapeTableWriter(PrimitiveRenderer::ShapeTable* table) : table_(table) {}

    PrimitiveVertex* BeginKind(uint32_t kind) {
        kind_ = kind;
        table_->firstVertex[kind] = vertexCount_;
        table_->firstIndex[kind] = indexCount_;
        return &table_->vertices[vertexCount_];
    }
    void AddVertices(uint32_t count) { vertexCount_ += count; }
    void AddIndex(uint16_t index) { table_->indices[indexCount_++] = index; }
    void AddSequence(uint16_t count) {
        for (uint16_t i = 0; i < count; ++i) {
            AddIndex(i);
        }
    }
    template <size_t N>
    void AddIndices(const uint16_t (&indices)[N]) {
        for (const uint16_t index : indices) {
            AddIndex(index);
        }
    }
    void EndKind() { table_->indexCount[kind_] = indexCount_ - table_->firstIndex[kind_]; }

private:
    PrimitiveRenderer::ShapeTable* table_;
    uint32_t kind_ = 0;
    uint32_t vertexCount_ = 0;
    uint32_t indexCount_ = 0;
};

}  // namespace

uint32_t PrimitiveRenderer::BuildHalfCircle(PrimitiveVertex* out, uint32_t pointCount) {
    if (out != nullptr && pointCount > 1) {
        for (uint32_t i = 0; i < pointCount; ++i) {
            const float angle = static_cast<float>(i) * kPi / static_cast<float>(pointCount - 1);
            out[i] = White(std::cos(angle), std::sin(angle), 0.0f);
        }
    }
    return pointCount;
}

uint32_t PrimitiveRenderer::BuildBoxCorners(PrimitiveVertex* out) {
    if (out != nullptr) {
        const float cornersXZ[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
        for (uint32_t i = 0; i < 4; ++i) {
            out[i] = White(cornersXZ[i][0], -1.0f, cornersXZ[i][1]);
            out[i + 4] = White(cornersXZ[i][0], 1.0f, cornersXZ[i][1]);
        }
    }
    return kBoxCornerCount;
}

uint32_t PrimitiveRenderer::BuildCircle(PrimitiveVertex* out, uint32_t pointCount) {
    if (out != nullptr && pointCount > 0) {
        for (uint32_t i = 0; i < pointCount; ++i) {
            const float angle = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(pointCount);
            out[i] = White(std::cos(angle), 0.0f, std::sin(angle));
        }
    }
    return pointCount;
}

uint32_t PrimitiveRenderer::BuildDoubleConeLines(PrimitiveVertex* out, uint32_t lineCount) {
    if (out != nullptr && lineCount > 0) {
        for (uint32_t i = 0; i < lineCount; ++i) {
            const float angle = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(lineCount);
            out[2 * i] = White(std::sin(angle), 1.0f, std::cos(angle));
            out[2 * i + 1] = White(std::sin(angle + kPi), -1.0f, std::cos(angle + kPi));
        }
    }
    return 2 * lineCount;
}

uint32_t PrimitiveRenderer::BuildBoxTriangles(uint16_t* out) {
    if (out != nullptr) {
        for (uint32_t i = 0; i < kBoxTriangleIndexCount; ++i) {
            out[i] = kBoxTriangleIndices[i];
        }
    }
    return kBoxTriangleIndexCount;
}

void PrimitiveRenderer::BuildShapeTable(ShapeTable* table) {
    ShapeTableWriter writer(table);

    PrimitiveVertex* lines = writer.BeginKind(kParallelLines);
    lines[0] = White(-1.0f, 0.0f, 0.0f);
    lines[1] = White(-1.0f, 1.0f, 0.0f);
    lines[2] = White(1.0f, 0.0f, 0.0f);
    lines[3] = White(1.0f, 1.0f, 0.0f);
    writer.AddVertices(4);
    writer.AddSequence(4);
    writer.EndKind();

    writer.AddVertices(BuildHalfCircle(writer.BeginKind(kHalfCircle), kHalfCirclePoints));
    writer.AddSequence(kHalfCirclePoints);
    writer.EndKind();

    writer.AddVertices(BuildDoubleConeLines(writer.BeginKind(kDoubleCone), kDoubleConeLines));
    writer.AddSequence(2 * kDoubleConeLines);
    writer.EndKind();

    // The strips repeat their first point to close.
    writer.AddVertices(BuildCircle(writer.BeginKind(kCircle), kCirclePoints));
    writer.AddSequence(kCirclePoints);
    writer.AddIndex(0);
    writer.EndKind();

    PrimitiveVertex* square = writer.BeginKind(kSquare);
    square[0] = White(-1.0f, 0.0f, 1.0f);
    square[1] = White(1.0f, 0.0f, 1.0f);
    square[2] = White(1.0f, 0.0f, -1.0f);
    square[3] = White(-1.0f, 0.0f, -1.0f);
    writer.AddVertices(4);
    writer.AddSequence(4);
    writer.AddIndex(0);
    writer.EndKind();

    writer.AddVertices(BuildBoxCorners(writer.BeginKind(kBoxEdges)));
    writer.AddIndices(kBoxEdgeIndices);
    writer.EndKind();

    PrimitiveVertex* pyramid = writer.BeginKind(kPyramid);
    pyramid[0] = White(0.0f, 0.0f, kPyramidApexHeight);
    pyramid[1] = White(-1.0f, -1.0f, 0.0f);
    pyramid[2] = White(-1.0f, 1.0f, 0.0f);
    pyramid[3] = White(1.0f, 1.0f, 0.0f);
    pyramid[4] = White(1.0f, -1.0f, 0.0f);
    writer.AddVertices(5);
    writer.AddIndices(kPyramidIndices);
    writer.EndKind();

    writer.AddVertices(BuildBoxCorners(writer.BeginKind(kSolidBox)));
    writer.AddIndices(kBoxTriangleIndices);
    writer.EndKind();
}

uint32_t PrimitiveRenderer::ShapeTopology(ShapeKind kind) {
    return kind < kShapeKindCount ? kShapeTopologies[kind] : kLineList;
}

}  // namespace rk::vadrel
