#include "engine/render/resource/primitive_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kPlainStride = sizeof(PrimitiveVertex);
constexpr uint32_t kTexturedStride = sizeof(TexturedPrimitiveVertex);
constexpr uint32_t kHalfCirclePoints = 12;
constexpr uint32_t kDiameters = 6;
constexpr uint32_t kCirclePoints = 24;
constexpr uint32_t kCubeCorners = 8;
// The pyramid's apex height: the bits keep the value exact across compilers.
constexpr uint32_t kPyramidApexBits = 0x401CC2F8u;
constexpr float kChannelScale = 1.0f / 255.0f;

constexpr PrimitiveShape kShapes[PrimitiveRenderer::kShapeCount] = {
    {0, 0, 4, kTopologyLineList},        // two parallel segments
    {4, 4, 12, kTopologyLineStrip},      // half circle
    {16, 16, 12, kTopologyLineList},     // six diameters of a cylinder
    {28, 28, 25, kTopologyLineStrip},    // closed circle
    {52, 53, 5, kTopologyLineStrip},     // square outline
    {56, 58, 24, kTopologyLineList},     // box edges
    {64, 82, 8, kTopologyLineList},      // pyramid edges
    {69, 90, 36, kTopologyTriangleList}, // solid box
};

constexpr float kCubeCorner[kCubeCorners][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
constexpr uint16_t kBoxEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
constexpr uint16_t kSolidBox[36] = {0, 1, 2, 0, 2, 3, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                    2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7, 4, 5, 6, 4, 6, 7};

class ShapeWriter {
public:
    ShapeWriter(PrimitiveVertex* vertices, uint16_t* indices) : vertices_(vertices), indices_(indices) {}
    void Vertex(float x, float y, float z) {
        vertices_[vertexCount_++] = {{x, y, z}, PrimitiveRenderer::kWhite};
    }
    void Index(uint16_t i) { indices_[indexCount_++] = i; }
    void Indices(const uint16_t* list, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) Index(list[i]);
    }
    void Sequence(uint16_t count) {
        for (uint16_t i = 0; i < count; ++i) Index(i);
    }
    void Cube() {
        for (const auto& corner : kCubeCorner) Vertex(corner[0], corner[1], corner[2]);
    }

private:
    PrimitiveVertex* vertices_;
    uint16_t* indices_;
    uint32_t vertexCount_ = 0;
    uint32_t indexCount_ = 0;
};

}  // namespace

PrimitiveColor ToShaderColor(uint32_t argb) {
    const auto channel = [argb](uint32_t shift) { return static_cast<float>((argb >> shift) & 0xFFu) * kChannelScale; };
    return {{channel(16), channel(8), channel(0), channel(24)}};
}

const PrimitiveShape& PrimitiveRenderer::GetShape(uint32_t kind) { return kShapes[kind]; }

void PrimitiveRenderer::BuildShapes(PrimitiveVertex (&vertices)[kShapeVertexCount],
                                    uint16_t (&indices)[kShapeIndexCount]) {
    constexpr double kPi = std::numbers::pi;
    ShapeWriter out(vertices, indices);
    // 0: two parallel segments.
    out.Vertex(-1, 0, 0);
    out.Vertex(-1, 1, 0);
    out.Vertex(1, 0, 0);
    out.Vertex(1, 1, 0);
    out.Sequence(4);
    // 1: half circle in the plane z = 0.
    for (uint32_t i = 0; i < kHalfCirclePoints; ++i) {
        const double a = i * kPi / (kHalfCirclePoints - 1);
        out.Vertex(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0);
    }
    out.Sequence(kHalfCirclePoints);
    // 2: diameters of a unit cylinder along y, from the top rim to the opposite bottom rim.
    for (uint32_t i = 0; i < kDiameters; ++i) {
        const double a = i * 2 * kPi / kDiameters;
        out.Vertex(static_cast<float>(std::cos(a)), 1, static_cast<float>(std::sin(a)));
        out.Vertex(static_cast<float>(std::cos(a + kPi)), -1, static_cast<float>(std::sin(a + kPi)));
    }
    out.Sequence(2 * kDiameters);
    // 3: circle in the plane y = 0, closed by returning to its first point.
    for (uint32_t i = 0; i < kCirclePoints; ++i) {
        const double a = i * 2 * kPi / kCirclePoints;
        out.Vertex(static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a)));
    }
    out.Sequence(kCirclePoints);
    out.Index(0);
    // 4: square outline in the plane y = 0.
    out.Vertex(-1, 0, 1);
    out.Vertex(1, 0, 1);
    out.Vertex(1, 0, -1);
    out.Vertex(-1, 0, -1);
    out.Sequence(4);
    out.Index(0);
    // 5: box edges.
    out.Cube();
    out.Indices(kBoxEdges, std::size(kBoxEdges));
    // 6: pyramid edges from the apex to the four base corners.
    out.Vertex(0, 0, std::bit_cast<float>(kPyramidApexBits));
    out.Vertex(-1, -1, 0);
    out.Vertex(-1, 1, 0);
    out.Vertex(1, 1, 0);
    out.Vertex(1, -1, 0);
    for (uint16_t corner = 1; corner <= 4; ++corner) {
        out.Index(0);
        out.Index(corner);
    }
    // 7: solid box.
    out.Cube();
    out.Indices(kSolidBox, std::size(kSolidBox));
}

PrimitiveRenderer::PrimitiveRenderer(ImplGpu::RenderingDeviceGpu* device) {
    if (device == nullptr) return;
    PrimitiveVertex vertices[kShapeVertexCount];
    uint16_t indices[kShapeIndexCount];
    BuildShapes(vertices, indices);
    BufferDesc vertexDesc;
    vertexDesc.size = sizeof(vertices);
    vertexDesc.initialData = reinterpret_cast<uintptr_t>(vertices);
    vertexDesc.usage = kEngineUsageImmutable;
    vertexBuffer_ = device->CreateVertexBuffer(vertexDesc);
    if (vertexBuffer_ != nullptr) vertexBuffer_->AddRef();
    BufferDesc indexDesc;
    indexDesc.size = sizeof(indices);
    indexDesc.initialData = reinterpret_cast<uintptr_t>(indices);
    indexDesc.usage = kEngineUsageImmutable;
    indexBuffer_ = device->CreateIndexBuffer(indexDesc);
    if (indexBuffer_ != nullptr) indexBuffer_->AddRef();
}

PrimitiveRenderer::~PrimitiveRenderer() {
    if (indexBuffer_ != nullptr) indexBuffer_->Release();
    if (vertexBuffer_ != nullptr) vertexBuffer_->Release();
}

void PrimitiveRenderer::SetColor(PrimitiveBatch& batch, uint32_t color) {
    if (color == batch.color_) return;
    batch.color_ = color;
    batch.shaderColor_ = ToShaderColor(color);
    ++batch.colorUploads_;
}

void PrimitiveRenderer::Begin(PrimitiveBatch& batch, ImplGpu::RenderingContextGpu* context, const float view[16],
                              const float projection[16]) {
    batch.context_ = context;
    SetColor(batch, kWhite);
    std::copy(view, view + 16, batch.view_);
    std::copy(projection, projection + 16, batch.projection_);
}

bool PrimitiveRenderer::Draw(PrimitiveBatch& batch, const float world[16], uint32_t color, uint32_t kind) {
    ImplGpu::RenderingContextGpu* context = batch.context_;
    if (kind >= kShapeCount || context == nullptr || vertexBuffer_ == nullptr || indexBuffer_ == nullptr) return false;
    std::copy(world, world + 16, batch.world_);
    SetColor(batch, color);
    const PrimitiveShape& shape = kShapes[kind];
    context->SetPrimitiveTopology(shape.topology);
    const ImplGpu::RenderingContextGpu::VertexBufferBinding binding{vertexBuffer_, kPlainStride, 0};
    context->SetVertexBuffers(0, &binding, 1);
    context->SetIndexBuffer(indexBuffer_, 0);
    context->DrawIndexed(shape.indexCount, shape.firstIndex, static_cast<int32_t>(shape.baseVertex));
    return true;
}

bool PrimitiveRenderer::DrawFromMemory(PrimitiveBatch& batch, uint32_t topology, uint32_t vertexCount,
                                       uint32_t indexCount, const void* vertices, const uint16_t* indices,
                                       uint32_t stride) {
    ImplGpu::RenderingContextGpu* context = batch.context_;
    if (context == nullptr || vertices == nullptr) return false;
    context->SetPrimitiveTopology(topology);
    if (indices != nullptr && indexCount != 0) {
        return context->DrawIndexedUser(indices, indexCount, vertices, vertexCount, stride);
    }
    return context->DrawUser(vertices, vertexCount, stride);
}

bool PrimitiveRenderer::DrawVertices(PrimitiveBatch& batch, uint32_t topology, const float world[16],
                                     uint32_t vertexCount, uint32_t indexCount, const PrimitiveVertex* vertices,
                                     const uint16_t* indices, uint32_t color) {
    std::copy(world, world + 16, batch.world_);
    SetColor(batch, color);
    return DrawFromMemory(batch, topology, vertexCount, indexCount, vertices, indices, kPlainStride);
}

bool PrimitiveRenderer::DrawTexturedVertices(PrimitiveBatch& batch, uint32_t topology, const float world[16],
                                             uint32_t vertexCount, uint32_t indexCount,
                                             const TexturedPrimitiveVertex* vertices, const uint16_t* indices,
                                             uint32_t color, bool textureAlpha) {
    std::copy(world, world + 16, batch.world_);
    SetColor(batch, color);
    batch.textureAlpha_ = textureAlpha;
    return DrawFromMemory(batch, topology, vertexCount, indexCount, vertices, indices, kTexturedStride);
}

}  // namespace rk::vadrel
