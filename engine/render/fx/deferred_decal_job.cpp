#include "engine/render/fx/deferred_decal_job.h"

#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/primitive_renderer.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "platform/gpu/gpu_types.h"

namespace rk::vadrel {
namespace {

// The cube winds counter-clockwise seen from outside: the faces turned away are culled.
constexpr uint32_t kDecalCullBack = 1;
constexpr uint32_t kDecalGBufferCount = 4;
constexpr uint32_t kDecalDepthSlot = 4;
constexpr uint8_t kWriteRed = 1;
constexpr uint8_t kWriteGreen = 2;
constexpr uint8_t kWriteBlue = 4;
constexpr uint8_t kWriteAlpha = 8;
constexpr uint8_t kWriteColour = kWriteRed | kWriteGreen | kWriteBlue;
constexpr uint32_t kVolumeKind = 0;
constexpr uint32_t kInstanceKind = 1;
constexpr uint32_t kVolumeTextures = 3;
constexpr uint32_t kReplaceMode = 0;
constexpr uint32_t kBlendMode = 1;

struct DecalFace {
    float normal[3];
    float corners[4][3];
};
constexpr DecalFace kDecalFaces[6] = {
    {{0, -1, 0}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
    {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
};

struct DecalCube {
    DecalCubeVertex vertices[kDecalCubeVertexCount];
    uint16_t indices[kDecalCubeVertexCount];

    DecalCube() : vertices(), indices() {
        constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
        // The bottom face's corners run the other way round: its triangles are taken in
        // reverse so that it, too, winds counter-clockwise seen from outside.
        constexpr int kReversed[6] = {0, 2, 1, 0, 3, 2};
        uint32_t v = 0;
        for (const DecalFace& face : kDecalFaces) {
            const bool bottom = face.normal[1] < 0.0f;
            for (int corner : bottom ? kReversed : kOrder) {
                std::memcpy(vertices[v].position, face.corners[corner], sizeof(vertices[v].position));
                std::memcpy(vertices[v].normal, face.normal, sizeof(vertices[v].normal));
                indices[v] = static_cast<uint16_t>(v);
                ++v;
            }
        }
    }
};

const DecalCube& TheDecalCube() {
    static const DecalCube kCube;
    return kCube;
}

bool DecalMatrixProduct(const float a[16], const float b[16], float out[4][4], bool invert) {
    qel::math::Matrix44 ma;
    qel::math::Matrix44 mb;
    std::memcpy(ma.m, a, sizeof(ma.m));
    std::memcpy(mb.m, b, sizeof(mb.m));
    qel::math::Matrix44 product;
    (void)qel::math::MultiplyMatrix4x4(&product, ma, mb);
    if (invert) {
        qel::math::Matrix44 inverse;
        if (!qel::math::InvertMatrix(product, &inverse)) return false;
        product = inverse;
    }
    std::memcpy(out, product.m, sizeof(product.m));
    return true;
}

}  // namespace

void ComputeDecalInverse(const float placement[4][4], float out[4][4]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, placement, sizeof(m.m));
    qel::math::Matrix44 inverse;
    const bool inverted = qel::math::InvertMatrix(m, &inverse);
    std::memcpy(out, inverted ? inverse.m : m.m, sizeof(m.m));
}

const DecalCubeVertex* DecalCubeVertices() { return TheDecalCube().vertices; }

DeferredDecalJob::DeferredDecalJob() { SetTarget(RenderTargetHandle(kGBufferFirst)); }

DeferredDecalJob::~DeferredDecalJob() { DeferredDecalJob::OnFinalize(); }

void DeferredDecalJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    // The decals draw for every view the list is built for: the job has no switch.
    SetViewMask(CurrentViewMask::kAllViews);
    if (desc.manager == nullptr || desc.device == nullptr) return;
    const BuiltinContainer vs = desc.manager->FindBuiltinContainer("deferred_decal_vs");
    const BuiltinContainer ps = desc.manager->FindBuiltinContainer("deferred_decal_ps");
    if (vs.data == nullptr || ps.data == nullptr) return;
    ShaderCache& cache = desc.manager->GetShaderCache();
    vertexShader_ = cache.GetVertexShader(vs.data, vs.size);
    pixelShader_ = cache.GetPixelShader(ps.data, ps.size);
    if (vertexShader_ != nullptr) vertexShader_->AddRef();
    if (pixelShader_ != nullptr) pixelShader_->AddRef();
    const platform::gpu::InputElementDesc elements[2] = {
        {"POSITION", 0, platform::gpu::kFormatR32G32B32Float, 0, offsetof(DecalCubeVertex, position), false, 0},
        {"NORMAL", 0, platform::gpu::kFormatR32G32B32Float, 0, offsetof(DecalCubeVertex, normal), false, 0},
    };
    layout_ = desc.device->CreateVertexLayout(elements, 2);
    BufferDesc buffer;
    buffer.size = sizeof(DeferredDecalConstants);
    buffer.bindFlags = kEngineBindConstantBuffer;
    constantBuffer_ = desc.device->CreateConstantBuffer(buffer);
    if (constantBuffer_ != nullptr) constantBuffer_->AddRef();
}

void DeferredDecalJob::OnFinalize() {
    if (constantBuffer_ != nullptr) constantBuffer_->Release();
    constantBuffer_ = nullptr;
    if (layout_ != nullptr) layout_->Release();
    layout_ = nullptr;
    if (pixelShader_ != nullptr) pixelShader_->Release();
    pixelShader_ = nullptr;
    if (vertexShader_ != nullptr) vertexShader_->Release();
    vertexShader_ = nullptr;
}

void DeferredDecalJob::SetPassState(DecalPass pass, bool parameterMap, bool albedoMap, bool normalMap,
                                    bool emissionMap) const {
    ImplGpu::RenderingContextGpu* context = Context();
    ImplGpu::BlendDescSetting settings[kDecalGBufferCount];
    const bool blend = pass == DecalPass::kBlend;
    const uint8_t colourMasks[kDecalGBufferCount] = {albedoMap ? kWriteColour : uint8_t{0},
                                                     normalMap ? uint8_t(kWriteRed | kWriteGreen) : uint8_t{0},
                                                     emissionMap ? kWriteColour : uint8_t{0},
                                                     parameterMap ? kWriteColour : uint8_t{0}};
    for (uint32_t i = 0; i < kDecalGBufferCount; ++i) {
        ImplGpu::BlendDescSetting& s = settings[i];
        // The alpha-only pass carries only the parameters' fourth channel; the others leave
        // every alpha channel as the surface wrote it.
        s.writeMask = pass == DecalPass::kAlphaOnly ? (i == 3 && parameterMap ? kWriteAlpha : uint8_t{0}) : colourMasks[i];
        s.enabled = blend ? 1 : 0;
        s.colorSource = s.alphaSource = static_cast<int32_t>(PostBlend::kSourceAlpha);
        s.colorDest = s.alphaDest = static_cast<int32_t>(PostBlend::kInverseSourceAlpha);
        s.colorOp = s.alphaOp = static_cast<int32_t>(PostBlend::kAdd);
    }
    (void)context->SetBlendDescSetting(settings, kDecalGBufferCount);
}

void DeferredDecalJob::DrawDecal(const float placement[4][4], IRenderResource* const* textures,
                                 uint32_t textureCount, bool luminance, DeferredDecalConstants& constants) {
    ImplGpu::RenderingContextGpu* context = Context();
    std::memcpy(constants.obbMatrix, placement, sizeof(constants.obbMatrix));
    ComputeDecalInverse(placement, constants.invObbMatrix);
    for (uint32_t i = 0; i < 4; ++i) {
        IRenderResource* texture = i < textureCount ? textures[i] : nullptr;
        constants.maps[i] = texture != nullptr ? 1.0f : 0.0f;
        // A missing map leaves its slot as the decal before left it; the switch says it is off.
        if (texture != nullptr) {
            context->SetShaderResource(ImplGpu::kStagePixel, i, texture, true);
            context->SetSampler(ImplGpu::kStagePixel, i, &kPostLinearClamp, true);
        }
    }
    constants.switches[1] = luminance ? 1.0f : 0.0f;
    const platform::gpu::Box range{0, 0, 0, sizeof(DeferredDecalConstants), 1, 1};
    context->UpdateSubresource(constantBuffer_, 0, &range, &constants, 0, 0);
    context->SetConstantBuffer(ImplGpu::kStageVertex, 0, constantBuffer_, true);
    context->SetConstantBuffer(ImplGpu::kStagePixel, 0, constantBuffer_, true);
    const ImplGpu::ProgramShadersBinding program{vertexShader_->GetShader(0), pixelShader_->GetShader(0), layout_};
    context->BindProgramShaders(&program);
    context->SetPrimitiveTopology(kTopologyTriangleList);
    const DecalCube& cube = TheDecalCube();
    if (context->DrawIndexedUser(cube.indices, kDecalCubeVertexCount, cube.vertices, kDecalCubeVertexCount,
                                 sizeof(DecalCubeVertex))) {
        ++draws_;
    }
}

void DeferredDecalJob::DrawList(SCDecal& decals, uint32_t kind, DeferredDecalConstants& constants) {
    const uint32_t textureCount = kind == kVolumeKind ? kVolumeTextures : SCDecal::kTextureCount;
    const DecalPass passes[3] = {DecalPass::kAlphaOnly, DecalPass::kReplace, DecalPass::kBlend};
    for (DecalPass pass : passes) {
        constants.switches[0] = pass == DecalPass::kAlphaOnly ? 1.0f : 0.0f;
        for (uint32_t i = 0; i < decals.GetDecalCount(); ++i) {
            const SCDecal::Decal* decal = decals.GetDecal(i);
            if (decal == nullptr || decal->kind != kind) continue;
            if (pass == DecalPass::kReplace && decal->blendMode != kReplaceMode) continue;
            if (pass == DecalPass::kBlend && decal->blendMode != kBlendMode) continue;
            auto has = [&](uint32_t t) { return t < textureCount && decal->textures[t] != nullptr; };
            SetPassState(pass, has(2), has(0), has(1), has(3));
            const bool luminance = kind == kInstanceKind && decal->flag != 0;
            DrawDecal(decal->transform, decal->textures, textureCount, luminance, constants);
        }
    }
}

void DeferredDecalJob::ExecuteImpl(RenderView& view) {
    draws_ = 0;
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || vertexShader_ == nullptr || pixelShader_ == nullptr ||
        layout_ == nullptr || constantBuffer_ == nullptr) {
        return;
    }
    RenderScene* scene = view.GetScene();
    auto* decals = scene != nullptr ? scene->Find<SCDecal>() : nullptr;
    DeferredDecalConstants constants;
    const FrameCamera& camera = CameraOf(view);
    // A camera that cannot be inverted places no scene point in any box.
    if (decals != nullptr && decals->GetDecalCount() != 0 &&
        DecalMatrixProduct(camera.view, camera.projection, constants.viewProjection, false) &&
        DecalMatrixProduct(camera.view, camera.projection, constants.invViewProjection, true)) {
        const TargetSize gbuffer = SizeOf(kGBufferFirst);
        constants.decalInfo[0] = gbuffer.width != 0 ? 1.0f / static_cast<float>(gbuffer.width) : 0.0f;
        constants.decalInfo[1] = gbuffer.height != 0 ? 1.0f / static_cast<float>(gbuffer.height) : 0.0f;
        context->SetMarker("DeferredDecal");
        context->SetDepthTestEnable(true);
        context->SetDepthWriteEnable(false);
        context->SetDepthFunction(GetDepthTestFunction());
        context->SetCullMode(kDecalCullBack);
        table->BindGeometryTargets(true);
        context->SetShaderResource(ImplGpu::kStagePixel, kDecalDepthSlot,
                                   table->GetDepthStencilView(RenderTargetHandle(kDepthTarget)), true);
        context->SetSampler(ImplGpu::kStagePixel, kDecalDepthSlot, &kPostPointClamp, true);
        DrawList(*decals, kVolumeKind, constants);
        DrawList(*decals, kInstanceKind, constants);
    }
    (void)context->SetBlendDescSetting(nullptr, 0);
    context->SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha, PostBlend::kAdd);
    context->SetColorWriteMask(true, true);
}

}  // namespace rk::vadrel
