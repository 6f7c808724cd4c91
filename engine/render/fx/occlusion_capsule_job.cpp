#include "engine/render/fx/occlusion_capsule_job.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/math/frustum.h"
#include "engine/core/math/matrix.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/fx/frustum_support.h"
#include "engine/render/fx/occlusion_capsule_lookup.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/fx/ssao_job.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kCapsuleDepthTarget = 1;
constexpr uint32_t kCapsuleGBuffer0 = 51;
constexpr uint32_t kCapsuleGBuffer1 = 52;
constexpr uint32_t kCapsuleGBuffer3 = 54;
constexpr const char* kTiledCapsuleProgram = "tiled_occlusion_capsule";
// The tiled variant's one writable binding: the occlusion target.
constexpr uint32_t kCapsuleOutputSlot = 0;
// Trilinear between the volume's texels, clamped at its faces.
constexpr SamplerDescription kCapsuleLookupSampler{1, 1, 1, 2, 2, 2, 0, 0.0f};

template <class T>
void ReleaseHeld(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

qel::math::Matrix44 CapsuleMatrix(const float values[16]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, values, sizeof(m.m));
    return m;
}

// The capsule's record; false when its placement cannot be inverted.
bool CapsuleRecord(const OcclusionCapsule& capsule, float out[4][4]) {
    qel::math::Matrix44 scale = qel::math::IdentityMatrix();
    scale.m[0][0] = capsule.radii.x;
    scale.m[1][1] = capsule.radii.y;
    scale.m[2][2] = capsule.radii.z;
    qel::math::Matrix44 placement;
    (void)qel::math::MultiplyMatrix4x4(&placement, scale, CapsuleMatrix(&capsule.orientation[0][0]));
    for (int c = 0; c < 3; ++c) placement.m[c][3] = 0.0f;
    placement.m[3][0] = capsule.centre.x;
    placement.m[3][1] = capsule.centre.y;
    placement.m[3][2] = capsule.centre.z;
    placement.m[3][3] = 1.0f;
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(placement, &inverse)) return false;
    uint32_t flags = capsule.kind;
    float flagsBits = 0.0f;
    std::memcpy(&flagsBits, &flags, sizeof(flagsBits));
    const float head[4] = {capsule.centre.x, capsule.centre.y, capsule.centre.z, flagsBits};
    std::memcpy(out[0], head, sizeof(head));
    // Rows of the inverse's transpose: each row takes (point, 1) to one capsule axis.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) out[r + 1][c] = inverse.m[c][r];
    }
    return true;
}

}  // namespace

bool CollectOcclusionCapsules(SCOcclusionCapsule& capsules, uint32_t subViewIndex, const float view[16],
                              const float projection[16], float nearZ, float farZ, float cullingDistance,
                              OcclusionCapsuleRecords* out) {
    *out = OcclusionCapsuleRecords{};
    const float identityRows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    qel::math::Frustum frustum;
    if (!FrustumFromProjection(&frustum, identityRows, CapsuleMatrix(projection), nearZ, farZ)) return false;
    qel::math::Matrix44 viewMatrix = CapsuleMatrix(view);
    for (int r = 0; r < 3; ++r) viewMatrix.m[r][3] = 0.0f;
    viewMatrix.m[3][3] = 1.0f;
    const uint32_t bit = 1u << (subViewIndex % 32u);
    for (uint32_t i = 0; i < OcclusionCapsuleRecords::kScanned && out->count < OcclusionCapsuleRecords::kMost; ++i) {
        const OcclusionCapsule* capsule = capsules.GetCapsule(i);
        if (capsule == nullptr || (capsule->viewMask & bit) == 0) continue;
        if (!(capsule->radii.x > 0.0f && capsule->radii.y > 0.0f && capsule->radii.z > 0.0f)) continue;
        const qel::math::Vector4 centre =
            qel::math::TransformPoint(viewMatrix, {capsule->centre.x, capsule->centre.y, capsule->centre.z, 1.0f});
        if (!frustum.ContainsSphere({centre, cullingDistance})) continue;
        if (CapsuleRecord(*capsule, out->records[out->count])) ++out->count;
    }
    return true;
}

OcclusionCapsuleJob::~OcclusionCapsuleJob() {
    ReleaseHeld(occlusionView_);
    ReleaseHeld(computeProgram_);
    OcclusionCapsuleJob::OnFinalize();
    ReleaseHeld(computeConstants_);
    ReleaseHeld(lookup_);
}

void OcclusionCapsuleJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    pass_ = MakePass(desc, "occlusion_capsule");
    if (desc.manager != nullptr && desc.device != nullptr) {
        const BuiltinContainer container = desc.manager->FindBuiltinContainer(kTiledCapsuleProgram);
        ImplGpu::ShaderObjectGpu* program =
            container.data != nullptr ? desc.manager->GetShaderCache().GetComputeShader(container.data, container.size)
                                      : nullptr;
        if (program != nullptr) program->AddRef();
        ReleaseHeld(computeProgram_);
        computeProgram_ = program;
        if (computeConstants_ == nullptr) {
            BufferDesc constants;
            constants.size = PostEffectBindings::kMaxConstantBytes;
            constants.bindFlags = kEngineBindConstantBuffer;
            computeConstants_ = desc.device->CreateConstantBuffer(constants);
            if (computeConstants_ != nullptr) computeConstants_->AddRef();
        }
    }
    MakeOcclusionView();
    if (lookup_ == nullptr) MakeLookupVolume();
}

void OcclusionCapsuleJob::OnFinalize() { ReleasePass(pass_); }

void OcclusionCapsuleJob::MakeOcclusionView() {
    RenderTargetTable* table = Table();
    if (setup_.device == nullptr || table == nullptr) return;
    ViewDesc desc;
    desc.kind = kDimensionTexture2D;
    IRenderResource* target = table->Get(RenderTargetHandle(kOcclusionTarget));
    IRenderResource* view = target != nullptr ? setup_.device->CreateUnorderedAccessView(desc, target) : nullptr;
    if (view != nullptr) view->AddRef();
    ReleaseHeld(occlusionView_);
    occlusionView_ = view;
    occlusionViewSource_ = target;
}

void OcclusionCapsuleJob::EnsureOcclusionView() {
    RenderTargetTable* table = Table();
    // A resized table makes the target anew: the view of the old one would write nowhere seen.
    if (table != nullptr && table->Get(RenderTargetHandle(kOcclusionTarget)) != occlusionViewSource_) {
        MakeOcclusionView();
    }
}

void OcclusionCapsuleJob::MakeLookupVolume() {
    if (setup_.device == nullptr) return;
    const std::vector<float> texels = OcclusionCapsuleLookup::MakeVolume();
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(texels.data()), OcclusionCapsuleLookup::kRowPitch, 0};
    TextureDesc desc;
    desc.dimension = kDimensionTexture3D;
    desc.surfaceFormat = OcclusionCapsuleLookup::kFormat;
    desc.width = OcclusionCapsuleLookup::kSize;
    desc.height = OcclusionCapsuleLookup::kSize;
    desc.depth = OcclusionCapsuleLookup::kSize;
    desc.bindFlags = kEngineBindShaderResource;
    desc.usage = kEngineUsageImmutable;
    desc.initialData = &initial;
    desc.debugName = "OcclusionCapsuleLookup";
    lookup_ = setup_.device->CreateTexture(desc);
    if (lookup_ != nullptr) lookup_->AddRef();
}

void OcclusionCapsuleJob::BeginFrame(RenderView& view) {
    const bool enabled = Fx<FxOcclusionCapsuleParameter>(view).enable;
    SetEnabledForCurrentView(enabled, CurrentViewMask::ForView(view.viewIndex));
    multiply_ = TakeOcclusionTurn(view, enabled);
    const RenderScene* scene = view.GetScene();
    if (const SCGlobalLight* light = scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr) {
        Float4 parameters[SCGlobalLight::kParameterCount];
        light->GetLightParameters(parameters);
        const Float4& direction = parameters[SCGlobalLight::kDirection];
        lightDirection_[0] = direction.x;
        lightDirection_[1] = direction.y;
        lightDirection_[2] = direction.z;
    }
}

void OcclusionCapsuleJob::FillConstants(const RenderView& view, OcclusionCapsuleConstants& k) const {
    const FxOcclusionCapsuleParameter& p = Fx<FxOcclusionCapsuleParameter>(view);
    const float param[2][4] = {{0.0f, p.occlusionPower, p.shadowPower, p.shadowConeAngle * kConeScale},
                               {p.specularOcclusionPower, p.specularOcclusionConeAngle * kConeScale, 0.0f, 0.0f}};
    std::memcpy(k.capsuleParam, param, sizeof(param));
    const TargetSize occlusion = SizeOf(kOcclusionTarget);
    const float culling[4] = {p.cullingDistance, multiply_ ? 0.0f : 1.0f, static_cast<float>(occlusion.width),
                              static_cast<float>(occlusion.height)};
    std::memcpy(k.cullingParam, culling, sizeof(culling));
    const int32_t lights = std::clamp<int32_t>(p.manualLightCount, 0, 4);
    for (int32_t i = 0; i < lights; ++i) {
        const float position[4] = {p.manualLightPos[i].x, p.manualLightPos[i].y, p.manualLightPos[i].z, 0.0f};
        std::memcpy(k.manualLightPos[i], position, sizeof(position));
    }
    const float switches[4] = {p.enableOcclusion ? 1.0f : 0.0f, p.enableShadow ? 1.0f : 0.0f,
                               p.enableSpecularOcclusion ? 1.0f : 0.0f,
                               p.enableManualLight ? static_cast<float>(lights) : 0.0f};
    std::memcpy(k.switches, switches, sizeof(switches));
    k.gatherDepth[0] = Fx<FxSSAOParameter>(view).renderTargetSize != FxSSAOParameter::RTSIZE_SAME_AS_FRAMEBUFFER;
    const float light[4] = {lightDirection_[0], lightDirection_[1], lightDirection_[2], 0.0f};
    std::memcpy(k.lightDirection, light, sizeof(light));
    const TargetSize viewSize = ViewSizeOf(view);
    const TargetSize render = Table()->GetRenderSize();
    const float info[4] = {static_cast<float>(viewSize.width), static_cast<float>(viewSize.height),
                           viewSize.width != 0 ? static_cast<float>(render.width) / static_cast<float>(viewSize.width) : 0.0f,
                           viewSize.height != 0 ? static_cast<float>(render.height) / static_cast<float>(viewSize.height)
                                                : 0.0f};
    std::memcpy(k.viewportInfo, info, sizeof(info));
}

void OcclusionCapsuleJob::ExecuteImpl(RenderView& view) {
    draws_ = 0;
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    RenderScene* scene = view.GetScene();
    auto* capsules = scene != nullptr ? scene->Find<SCOcclusionCapsule>() : nullptr;
    if (context == nullptr || table == nullptr || capsules == nullptr) return;
    const FxOcclusionCapsuleParameter& p = Fx<FxOcclusionCapsuleParameter>(view);
    const bool tiled = p.cullingType == FxOcclusionCapsuleParameter::OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE;
    if (!tiled && p.cullingType != FxOcclusionCapsuleParameter::OCCLUSION_CAPSULE_CULLING_TYPE_NONE) return;
    if (tiled) EnsureOcclusionView();
    if (tiled ? computeProgram_ == nullptr || computeConstants_ == nullptr || occlusionView_ == nullptr
              : pass_ == nullptr) {
        return;
    }
    const FrameCamera& camera = CameraOf(view);
    auto records = std::make_unique<OcclusionCapsuleRecords>();
    if (!CollectOcclusionCapsules(*capsules, view.viewIndex, camera.view, camera.projection, camera.nearDistance,
                                  camera.farDistance, p.cullingDistance, records.get())) {
        return;
    }
    auto constants = std::make_unique<OcclusionCapsuleConstants>();
    FillConstants(view, *constants);
    qel::math::Matrix44 viewProjection;
    (void)qel::math::MultiplyMatrix4x4(&viewProjection, CapsuleMatrix(camera.view), CapsuleMatrix(camera.projection));
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(viewProjection, &inverse)) return;
    std::memcpy(constants->invViewProjection, inverse.m, sizeof(inverse.m));
    PostEffectBindings bindings;
    bindings.constants = constants.get();
    bindings.constantBytes = sizeof(OcclusionCapsuleConstants);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kCapsuleDepthTarget)), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kCapsuleGBuffer0), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kCapsuleGBuffer1), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kCapsuleGBuffer3), &kPostPointClamp);
    // The scene's own volume when its package brought one.
    IRenderResource* lookup = capsules->GetLookupTexture() != nullptr ? capsules->GetLookupTexture() : lookup_;
    AddTexture(bindings, lookup, &kCapsuleLookupSampler);
    if (tiled) {
        DispatchBatches(*records, *constants, bindings);
    } else {
        DrawBatches(*records, *constants, bindings, view);
    }
}

namespace {

// Batch b's capsules into the constants, the records past the last capsule zero; the count
// of the batch.
uint32_t LoadCapsuleBatch(const OcclusionCapsuleRecords& records, uint32_t b, OcclusionCapsuleConstants& constants) {
    const uint32_t first = b * OcclusionCapsuleRecords::kBatch;
    const uint32_t inBatch = std::min(records.count - first, OcclusionCapsuleRecords::kBatch);
    std::memset(constants.capsuleData, 0, sizeof(constants.capsuleData));
    std::memcpy(constants.capsuleData, records.records[first], sizeof(float) * 16 * inBatch);
    constants.capsuleParam[0][0] = static_cast<float>(inBatch);
    return inBatch;
}

uint32_t CapsuleBatchesOf(const OcclusionCapsuleRecords& records) {
    return records.count > OcclusionCapsuleRecords::kBatch ? 2 : 1;
}

}  // namespace

void OcclusionCapsuleJob::DrawBatches(const OcclusionCapsuleRecords& records, OcclusionCapsuleConstants& constants,
                                      const PostEffectBindings& bindings, const RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    const TargetSize scissor = ScaledToTarget(view, SizeOf(kOcclusionTarget));
    SetScissor(scissor.width, scissor.height);
    for (uint32_t b = 0; b < CapsuleBatchesOf(records); ++b) {
        (void)LoadCapsuleBatch(records, b, constants);
        // The second batch multiplies onto the first.
        SetOcclusionBlend(context, multiply_ || b > 0);
        if (DrawInto(kOcclusionTarget, pass_, bindings)) ++draws_;
    }
    context->SetScissorEnable(false);
    SetOcclusionBlend(context, false);
}

void OcclusionCapsuleJob::DispatchBatches(const OcclusionCapsuleRecords& records,
                                          OcclusionCapsuleConstants& constants, const PostEffectBindings& bindings) {
    ImplGpu::RenderingContextGpu* context = Context();
    const TargetSize size = SizeOf(kOcclusionTarget);
    // No render target may hold the occlusion target while the program writes it.
    context->UnbindAll();
    context->SetComputeShader(computeProgram_);
    for (uint32_t i = 0; i < bindings.textureCount; ++i) {
        context->SetShaderResource(ImplGpu::kStageCompute, i, bindings.textures[i], true);
        if (bindings.samplers[i] != nullptr) context->SetSampler(ImplGpu::kStageCompute, i, bindings.samplers[i], true);
    }
    (void)context->SetUnorderedAccessView(kCapsuleOutputSlot, occlusionView_);
    for (uint32_t b = 0; b < CapsuleBatchesOf(records); ++b) {
        (void)LoadCapsuleBatch(records, b, constants);
        // The second batch multiplies onto what the first wrote.
        if (b > 0) constants.cullingParam[1] = 0.0f;
        const platform::gpu::Box range{0, 0, 0, sizeof(constants), 1, 1};
        context->UpdateSubresource(computeConstants_, 0, &range, &constants, 0, 0);
        context->SetConstantBuffer(ImplGpu::kStageCompute, 0, computeConstants_, true);
        context->Dispatch((size.width + kTileSize - 1) / kTileSize, (size.height + kTileSize - 1) / kTileSize, 1);
        ++draws_;
    }
    (void)context->SetUnorderedAccessView(kCapsuleOutputSlot, nullptr);
    context->UnbindAll();
}

}  // namespace rk::vadrel
