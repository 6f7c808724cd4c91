#include "engine/devtools/debug_draw/debug_draw_context.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/primitive_programs.h"
#include "engine/render/gfx/debug/debug_pipeline_set.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::gfx {

namespace {

using qel::math::Matrix44;
using qel::math::Vector4;

constexpr uint32_t kTopologies[4] = {vadrel::kTopologyPointList, vadrel::kTopologyLineList,
                                     vadrel::kTopologyTriangleList, vadrel::kTopologyTriangleStrip};
constexpr float kQuarterTurn = std::numbers::pi_v<float> * 0.5f;
// Caller textures are read texel for texel, clamped at their edges.
constexpr vadrel::SamplerDescription kDebugTextureSampler{0, 0, 0, 2, 2, 2, 0, 0.0f};
// Debug shapes blend by their alpha over what is drawn: source alpha, inverse source
// alpha, add, in the rendering context's codes.
constexpr uint32_t kDebugBlendSourceAlpha = 2;
constexpr uint32_t kDebugBlendInverseSourceAlpha = 4;
constexpr uint32_t kDebugBlendAdd = 0;

// Scale, then move, then the caller's matrix (points are row vectors).
Matrix44 ScaledMoved(const Matrix44& matrix, float sx, float sy, float sz, const Vector4& offset) {
    Matrix44 local = qel::math::MakeScaleMatrix(sx, sy, sz);
    qel::math::SetTranslation(local, offset);
    Matrix44 world;
    qel::math::MultiplyMatrix4x4(&world, local, matrix);
    return world;
}

Matrix44 Turned(const Matrix44& matrix, const Vector4& axis, float angle) {
    const Matrix44 turn = qel::math::MakeRotationMatrixFromQuaternion(qel::math::QuaternionFromAxisAngle(axis, angle));
    Matrix44 world;
    qel::math::MultiplyMatrix4x4(&world, turn, matrix);
    return world;
}

Matrix44 Orthographic(uint32_t width, uint32_t height) {
    Matrix44 m = qel::math::IdentityMatrix();
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    m(0, 0) = 2.0f / w;
    m(1, 1) = -2.0f / h;
    m(3, 0) = -1.0f;
    m(3, 1) = 1.0f;
    return m;
}

}  // namespace

uint32_t ToPrimitiveArgb(uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

uint32_t ToContextTopology(uint32_t topology) {
    return topology < 4 ? kTopologies[topology] : vadrel::kTopologyLineList;
}

void DebugDrawContext::Attach(vadrel::ImplGpu::RenderingContextGpu* context) {
    context_ = context;
    screenMode_ = false;
}

void DebugDrawContext::SetPipelineSet(const DebugPipelineSet* set) {
    programs_ = set != nullptr ? set->GetPrograms() : nullptr;
}

void DebugDrawContext::Detach() {
    // The passes after the drawing must not find its program, buffers or texture bound.
    if (context_ != nullptr) context_->UnbindAll();
    context_ = nullptr;
}

void DebugDrawContext::SetDrawingStates() {
    if (context_ == nullptr) return;
    context_->SetBlend(true, kDebugBlendSourceAlpha, kDebugBlendInverseSourceAlpha, kDebugBlendAdd);
    context_->SetDepthFunction(vadrel::GetDepthTestFunction());
}

bool DebugDrawContext::BindProgram(uint32_t program, const Matrix44& world, uint32_t argb) {
    if (programs_ == nullptr) return true;
    vadrel::PrimitiveConstants constants{};
    std::memcpy(constants.world, &world.m[0][0], sizeof(constants.world));
    std::memcpy(constants.view, &view_.m[0][0], sizeof(constants.view));
    std::memcpy(constants.projection, &projection_.m[0][0], sizeof(constants.projection));
    const vadrel::PrimitiveColor colour = vadrel::ToShaderColor(argb);
    std::copy(colour.rgba, colour.rgba + 4, constants.colour);
    return programs_->Bind(context_, static_cast<vadrel::PrimitivePrograms::Program>(program), constants);
}

bool DebugDrawContext::BindPlainProgram(const Matrix44& world, uint32_t argb) {
    return BindProgram(vadrel::PrimitivePrograms::kPlain, world, argb);
}

void DebugDrawContext::BeginWorld(const Matrix44& view, const Matrix44& projection) {
    for (DebugRenderState& state : states_) state = {};
    view_ = view;
    projection_ = projection;
    SetDrawingStates();
    if (renderer_ != nullptr) renderer_->Begin(batch_, context_, &view.m[0][0], &projection.m[0][0]);
    screenMode_ = false;
}

void DebugDrawContext::BeginScreen(uint32_t width, uint32_t height) {
    const Matrix44 identity = qel::math::IdentityMatrix();
    const Matrix44 projection = Orthographic(width, height);
    view_ = identity;
    projection_ = projection;
    SetDrawingStates();
    if (context_ != nullptr && width > 0 && height > 0) {
        const vadrel::Viewport viewport(width, height);
        context_->SetViewports(&viewport, 1);
    }
    if (renderer_ != nullptr) renderer_->Begin(batch_, context_, &identity.m[0][0], &projection.m[0][0]);
    screenMode_ = true;
}

bool DebugDrawContext::DrawVertices(uint32_t topology, vadrel::IRenderResource* texture,
                                    const DebugTexturedVertex* vertices, uint32_t count) {
    if (renderer_ == nullptr || vertices == nullptr || count == 0) return false;
    scratch_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const DebugTexturedVertex& in = vertices[i];
        scratch_[i] = {{in.position[0], in.position[1], in.position[2]}, in.color, {in.uv[0], in.uv[1]}};
    }
    const Matrix44 identity = qel::math::IdentityMatrix();
    if (!BindProgram(vadrel::PrimitivePrograms::kTextured, identity, vadrel::PrimitiveRenderer::kWhite)) return false;
    if (context_ != nullptr && programs_ != nullptr) {
        context_->SetShaderResource(vadrel::ImplGpu::kStagePixel, 0, texture, true);
        context_->SetSampler(vadrel::ImplGpu::kStagePixel, 0, &kDebugTextureSampler, true);
    }
    return renderer_->DrawTexturedVertices(batch_, ToContextTopology(topology), &identity.m[0][0], count, 0,
                                           scratch_.data(), nullptr, vadrel::PrimitiveRenderer::kWhite, false);
}

bool DebugDrawContext::DrawIndexedVertices(uint32_t topology, const vadrel::PrimitiveVertex* vertices,
                                           uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
    if (renderer_ == nullptr) return false;
    const Matrix44 identity = qel::math::IdentityMatrix();
    if (!BindProgram(vadrel::PrimitivePrograms::kPlain, identity, vadrel::PrimitiveRenderer::kWhite)) return false;
    return renderer_->DrawVertices(batch_, topology, &identity.m[0][0], vertexCount, indexCount, vertices, indices,
                                   vadrel::PrimitiveRenderer::kWhite);
}

void DebugDrawContext::DrawCapsule(const Matrix44& matrix, float radius, float halfHeight, uint32_t color) {
    const Vector4 up{0.0f, halfHeight, 0.0f, 0.0f};
    const Vector4 down{0.0f, -halfHeight, 0.0f, 0.0f};
    if (halfHeight > 0.0f) DrawShape(ScaledMoved(matrix, radius, 2.0f * halfHeight, 1.0f, down), color, kShapeCapsuleSides);
    DrawShape(ScaledMoved(matrix, radius, radius, 1.0f, up), color, kShapeHalfCircle);
    DrawShape(ScaledMoved(matrix, radius, -radius, 1.0f, down), color, kShapeHalfCircle);
}

void DebugDrawContext::DrawCapsuleCross(const Matrix44& matrix, float radius, float halfHeight, uint32_t color) {
    DrawCapsule(matrix, radius, halfHeight, color);
    DrawCapsule(Turned(matrix, {0.0f, 1.0f, 0.0f, 0.0f}, kQuarterTurn), radius, halfHeight, color);
}

void DebugDrawContext::DrawBoxMinMax(const Vector4& min, const Vector4& max, uint32_t color) {
    const Vector4 center{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f, 1.0f};
    DrawShape(ScaledMoved(qel::math::IdentityMatrix(), (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f,
                          (max.z - min.z) * 0.5f, center),
              color, kShapeBox);
}

void DebugDrawContext::DrawBox(const Matrix44& matrix, const Vector4& halfExtents, uint32_t color) {
    DrawShape(ScaledMoved(matrix, halfExtents.x, halfExtents.y, halfExtents.z, {0, 0, 0, 1}), color, kShapeBox);
}

void DebugDrawContext::DrawDisc(const Matrix44& matrix, float radius, uint32_t color) {
    DrawShape(ScaledMoved(matrix, radius, 1.0f, radius, {0, 0, 0, 1}), color, kShapeCircle);
}

void DebugDrawContext::DrawCylinder(const Matrix44& matrix, float radius, float height, uint32_t color) {
    DrawShape(ScaledMoved(matrix, radius, 1.0f, height, {0, 0, 0, 1}), color, kShapeCylinder);
}

void DebugDrawContext::DrawShapeThreeWays(const Matrix44& matrix, uint32_t color, uint32_t shape) {
    DrawShape(matrix, color, shape);
    DrawShape(Turned(matrix, {1.0f, 0.0f, 0.0f, 0.0f}, kQuarterTurn), color, shape);
    DrawShape(Turned(matrix, {0.0f, 0.0f, 1.0f, 0.0f}, kQuarterTurn), color, shape);
}

void DebugDrawContext::DrawShape(const Matrix44& matrix, uint32_t color, uint32_t shape) {
    if (renderer_ == nullptr) return;
    const Matrix44 world = qel::math::Matrix34ToMatrix44(matrix);
    if (!BindProgram(vadrel::PrimitivePrograms::kPlain, world, ToPrimitiveArgb(color))) return;
    (void)renderer_->Draw(batch_, &world.m[0][0], ToPrimitiveArgb(color), shape);
}

void DebugDrawContext::SetState(uint32_t block, uint32_t field, uint32_t value) {
    if (block >= kStateBlockCount) return;
    DebugRenderState& state = states_[block];
    constexpr uint32_t kLastSwitch = 1;
    constexpr uint32_t kLastMode = 3;
    if (field < 3) {
        if (value <= kLastSwitch) state.switches[field] = static_cast<uint8_t>(value);
    } else if (field < 6) {
        if (value <= kLastMode) state.modes[field - 3] = static_cast<uint8_t>(value);
    } else if (field == 6) {
        if (value <= 0xFFu) state.byteValue = static_cast<uint8_t>(value);
    } else if (field == 7) {
        state.wordValue = value;
    } else if (field == 8) {
        if (value <= kLastSwitch) for (uint8_t& s : state.switches) s = static_cast<uint8_t>(value);
    } else if (field == 9) {
        if (value <= kLastMode) for (uint8_t& m : state.modes) m = static_cast<uint8_t>(value);
    }
}

}  // namespace rk::gfx
