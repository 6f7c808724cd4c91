#include "engine/render/vadrel/frame/shadow_map_render_job.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/job/simple_job.h"
#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/shadow_caster_hook.h"

namespace rk::vadrel {
namespace {

using ShadowMatrix = qel::math::Matrix44;
using ShadowVector = qel::math::Vector4;

constexpr const char* kShadowJobMarker = ">ShadowMapRender";
constexpr const char* kShadowJobJoint = "jointMeshRenderReady";
constexpr uint32_t kShadowAllCascades = 0xF;
constexpr uint32_t kShadowMarkHalf = WorldViewProvider::kMarkBytes / 2;
constexpr float kShadowFixedFade = 1e-6f;
constexpr float kShadowMinTransitionDistance = 0.01f;
constexpr float kShadowMinFadeoutDistance = 1.0f;
constexpr float kShadowMinBias = 1e-5f;

// The engine's world pipeline: draw lists, records and passes 9 to 12 for the cascades,
// 13 to 16 for their punch-through passes, second marks 1 to 4.
constexpr uint32_t kEngineFirstCascadeList = 9;
constexpr uint32_t kEngineFirstPunchThroughList = 13;
constexpr uint32_t kEngineFirstSecondMark = 1;

bool ShadowJobSettings(const RenderView& view, FxShadowSettings* out) {
    return view.fx != nullptr && view.fx->GetShadowSettings(out);
}

ShadowMatrix ShadowMatrixOf(const float values[16]) {
    ShadowMatrix m;
    std::memcpy(m.m, values, sizeof(m.m));
    return m;
}

void ShadowStoreMatrix(const ShadowMatrix& m, float out[16]) { std::memcpy(out, m.m, sizeof(m.m)); }

// The inverse, or the matrix itself when it has none.
ShadowMatrix ShadowInverseOrSelf(const ShadowMatrix& m) {
    ShadowMatrix inverse;
    return qel::math::InvertMatrix(m, &inverse) ? inverse : m;
}

ShadowVector ShadowCameraPosition(const FrameCamera& camera) {
    const ShadowMatrix world = ShadowInverseOrSelf(ShadowMatrixOf(camera.view));
    return {world.m[3][0], world.m[3][1], world.m[3][2], 1.0f};
}

// The planar mode's one cascade: a box above the camera looking straight down.
ShadowCascadeRecord ShadowFixedCascade(const FxShadowSettings& p, const FrameCamera& camera) {
    const ShadowVector position = ShadowCameraPosition(camera);
    const ShadowVector eye{position.x + p.shadowMapBoxOffset[0], position.y + p.shadowMapBoxOffset[1],
                      position.z + p.shadowMapBoxOffset[2], 1.0f};
    const ShadowVector target{eye.x, position.y, eye.z, 1.0f};
    const ShadowVector up = qel::math::Cross(ShadowVector{-1.0f, 0.0f, 0.0f, 0.0f}, ShadowVector{0.0f, 1.0f, 0.0f, 0.0f});
    const ShadowMatrix view = qel::math::MakeLookAtMatrix(eye, up, target);
    const float sx = p.shadowMapBoxSize[0];
    const float sy = p.shadowMapBoxSize[1];
    const float sz = p.shadowMapBoxSize[2];
    const ShadowMatrix projection = qel::math::MakeOrthographicMatrix(sx / 2, -sx / 2, -sz / 2, sz / 2, 0.0f, sy);
    ShadowCascadeRecord record;
    ShadowStoreMatrix(view, record.view);
    ShadowStoreMatrix(projection, record.projection);
    ShadowMatrix product;
    qel::math::MultiplyMatrix4x4(&product, view, projection);
    ShadowStoreMatrix(product, record.viewProjection);
    record.splitDepth = FLT_MAX;
    const float range = camera.farDistance - camera.nearDistance;
    const float texels = static_cast<float>(std::max(p.width, p.height));
    record.bias = texels > 0.0f && range != 0.0f ? p.bias * std::max(sz, sx) / texels / range : 0.0f;
    return record;
}

bool ShadowSetTexture(ParameterValueSet& set, const char* name, IRenderResource* texture,
                      const SamplerDescription* sampler) {
    bool found = false;
    for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) {
        const NameSymbolEntry* entry = set.GetName(kParameterTexture, i);
        if (entry == nullptr || std::strcmp(entry->GetText(), name) != 0) continue;
        set.SetTexture(i, texture);
        found = true;
    }
    for (uint32_t i = 0; sampler != nullptr && i < set.GetCount(kParameterSampler); ++i) {
        const NameSymbolEntry* entry = set.GetName(kParameterSampler, i);
        if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) set.SetSamplerDesc(i, *sampler);
    }
    return found;
}

void ShadowSetRows(ParameterValueSet& set, const char* name, const float* rows, uint32_t count) {
    (void)set.SetFloat4ArrayByName(name, rows, count);
}

}  // namespace

ShadowMapJobConfig EngineShadowMapJobConfig() {
    ShadowMapJobConfig config;
    config.sortList = 0;
    for (uint32_t k = 0; k < kShadowCascadeCount; ++k) {
        config.firstRecord[k] = kEngineFirstCascadeList + k;
        config.drawList[k] = kEngineFirstCascadeList + k;
        config.pass[k] = kEngineFirstCascadeList + k;
        config.secondMark[k] = kEngineFirstSecondMark + k;
        config.punchThroughFirstRecord[k] = kEngineFirstPunchThroughList + k;
        config.punchThroughDrawList[k] = kEngineFirstPunchThroughList + k;
    }
    config.punchThrough = true;
    return config;
}

ShadowMapRenderJob::ShadowMapRenderJob(qel::fnd::IAllocator* allocator, uint32_t cameraIndex, bool splittable)
    : cameraIndex_(cameraIndex),
      cascades_(new RenderingPipeline("ShadowMapPipeline")),
      allocator_(allocator),
      passName_(NameSymbolTable::Intern("shadowpass")),
      punchThroughName_(NameSymbolTable::Intern("shadowpass_punchthrough")),
      splittable_(splittable) {
    cascades_->AddRef();
}

ShadowMapRenderJob::~ShadowMapRenderJob() {
    cascades_->ReleaseJobs();
    if (parameterProvider_ != nullptr) {
        parameterProvider_->Detach();
        parameterProvider_->Release();
    }
    if (frameListener_ != nullptr) {
        frameListener_->Detach();
        frameListener_->Release();
    }
    if (viewProvider_ != nullptr) {
        viewProvider_->Detach();
        viewProvider_->Release();
    }
    cascades_->Release();
    if (passName_ != nullptr) passName_->Release();
    if (punchThroughName_ != nullptr) punchThroughName_->Release();
}

uint32_t ShadowMapRenderJob::CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) {
    if (config_.sortList == ShadowMapJobConfig::kNoSortList) return 0;
    RenderingPassGatherer* gatherer = view.gatherer;
    if (gatherer == nullptr || gatherer->GetState() == nullptr || view.drawListMap == nullptr) return 0;
    uint32_t counted = 0;
    const auto waitFor = [&](uint32_t drawList) {
        if (drawList >= WorldPipelineViewState::kMapSize) return;
        const uint32_t compact = view.drawListMap[drawList];
        if (compact == ModelRenderEntry::kUnset) return;
        wolm::MTSimpleJobJoint* joint = gatherer->GetCellJoint(compact, config_.sortList);
        if (joint == nullptr) {
            joint = wolm::rkMTSimpleJobCreateJoint(kShadowJobJoint);
            if (!gatherer->SetCellJoint(compact, config_.sortList, joint)) {
                // No such cell this frame: the joint fires at once and goes back to its pool.
                wolm::rkMTSimpleJobJointLock(joint);
                wolm::rkMTSimpleJobJointUnlock(joint);
                return;
            }
        }
        if (out != nullptr) out[counted] = joint;
        ++counted;
    };
    for (uint32_t k = 0; k < kShadowCascadeCount; ++k) {
        waitFor(config_.drawList[k]);
        if (config_.punchThrough) waitFor(config_.punchThroughDrawList[k]);
    }
    return counted;
}

void ShadowMapRenderJob::BuildCascadeJobs() {
    if (layer_ == nullptr) return;
    for (uint32_t k = 0; k < kShadowCascadeCount; ++k) {
        const uint64_t mask = uint64_t{1} << k;
        RenderJobBase* job = layer_->CreateCascadeJob(config_.punchThrough, mask);
        if (job == nullptr) continue;
        job->SetUserData(mask);
        ModelRenderEntry pass;
        pass.firstKey = config_.firstRecord[k];
        pass.sortList = config_.sortList;
        pass.passKey = config_.secondMark[k];
        pass.id = config_.pass[k];
        pass.passName = reinterpret_cast<uint64_t>(passName_);
        pass.alphaMode = ModelRenderEntry::kOpaque;
        pass.drawListSlot = config_.drawList[k];
        layer_->SetCascadePass(*job, k, pass);
        if (config_.punchThrough) {
            pass.firstKey = config_.punchThroughFirstRecord[k];
            pass.passName = reinterpret_cast<uint64_t>(punchThroughName_);
            pass.drawListSlot = config_.punchThroughDrawList[k];
            layer_->SetCascadePass(*job, k + kPunchThroughPassOffset, pass);
        }
        cascades_->AddJob(job);
        job->Release();
    }
}

void ShadowMapRenderJob::Setup(const PipelineSetupDesc& desc) {
    if (!cascades_->IsInitialized()) {
        cascades_->Initialize();
        if (GetKind() == 0) SetKind(splittable_ ? kSplittableFlags : kParallelFlags);
        layer_ = desc.manager != nullptr ? desc.manager->GetShadowCascadeLayer() : nullptr;
        BuildCascadeJobs();
        viewProvider_ = new ShadowViewProvider(this, desc.allocator != nullptr ? desc.allocator : allocator_,
                                               cameraIndex_);
        viewProvider_->AddRef();
        parameterProvider_ = new ShadowParameterProvider(this);
        parameterProvider_->AddRef();
        frameListener_ = new ShadowFrameListener(this);
        frameListener_->AddRef();
    }
    // The world pipeline empties its provider lists when it releases its jobs.
    if (auto* world = dynamic_cast<WorldRenderingPipeline*>(desc.pipeline)) {
        world->AddViewProvider(viewProvider_);
        world->AddParameterProvider(parameterProvider_);
        world->AddSceneParameterListener(frameListener_);
    }
    cascades_->SetupJobs(desc);
}

void ShadowMapRenderJob::Finalize() { cascades_->ReleaseJobs(); }

void ShadowMapRenderJob::BeginFrame(RenderView& view) {
    if (cameraIndex_ < view.frame.cameraCount) cascades_->BeginFrameJobs(view);
}

uint64_t ShadowMapRenderJob::CascadeMaskOf(uint32_t splitCount, uint32_t splitIndex) {
    if (splitCount < 2) return kShadowAllCascades;
    return splitIndex < kShadowCascadeCount ? uint64_t{1} << splitIndex : 0;
}

void ShadowMapRenderJob::Execute(RenderView& view) {
    if (cameraIndex_ >= view.frame.cameraCount) return;
    FxShadowSettings shadow;
    const bool hasShadow = ShadowJobSettings(view, &shadow);
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (context != nullptr) context->SetMarker(kShadowJobMarker);
    const uint64_t mask = CascadeMaskOf(view.splitCount, view.splitIndex);
    const bool firstPiece = view.splitCount < 2 || view.splitIndex == 0;
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    if (firstPiece && hasShadow && shadow.renderingType == kShadowRenderingPlanarProjectionShadowMap &&
        buffers != nullptr) {
        // The fixed planar map keeps depth growing away from the light: not reversed.
        RenderTargetTable& table = buffers->GetTable();
        table.ClearDepthStencil(RenderTargetHandle(kPlanarDepthTarget), false);
        table.BindDepthOnly(RenderTargetHandle(kPlanarDepthTarget), true);
    }
    cascades_->ExecuteJobsFiltered(view, mask, true);
}

void ShadowFrameListener::OnViewSceneParameters(ParameterValueSet& set, const RenderView& view) {
    const ShadowParameterProvider* provider = owner_ != nullptr ? owner_->GetParameterProvider() : nullptr;
    if (provider != nullptr) provider->UpdateShadowParameters(set, view);
}

void ShadowFrameListener::OnSubViewSceneParameters(const TransientParameterValueSet& copy, const RenderView& view,
                                                   uint32_t subView, uint32_t pass) {
    const ShadowParameterProvider* provider = owner_ != nullptr ? owner_->GetParameterProvider() : nullptr;
    if (provider != nullptr && copy.set != nullptr) provider->UpdateShadowViewConstants(*copy.set, view, subView, pass);
}

void ShadowViewProvider::MarkViews(uint8_t* marks, const RenderView& view) {
    if (marks == nullptr || owner_ == nullptr || cameraIndex_ >= view.frame.cameraCount) return;
    if (!owner_->IsEnabledForCurrentView(CurrentViewMask::ForView(view.viewIndex))) return;
    FxShadowSettings shadow;
    if (!ShadowJobSettings(view, &shadow) || !shadow.enabled) return;
    const ShadowCascadeLayer* layer = owner_->GetCascadeLayer();
    const uint32_t count = layer != nullptr ? std::min(layer->GetCascadeCount(view), kShadowCascadeCount) : 0;
    const ShadowMapJobConfig& config = owner_->GetConfig();
    const auto mark = [marks](uint32_t slot, uint32_t half) {
        if (slot < kShadowMarkHalf) marks[half * kShadowMarkHalf + slot] = 1;
    };
    for (uint32_t k = 0; k < count; ++k) {
        mark(config.drawList[k], 0);
        mark(config.secondMark[k], 1);
        if (config.punchThrough) mark(config.punchThroughDrawList[k], 0);
    }
}

void ShadowParameterProvider::UpdateShadowParameters(ParameterValueSet& holder, const RenderView& view) const {
    FxShadowSettings p;
    if (owner_ == nullptr || !ShadowJobSettings(view, &p)) return;
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    SamplerDescription sampler;
    const bool hasSampler = GetShadowSamplerDescription(p, &sampler);
    IRenderResource* cascades =
        buffers != nullptr
            ? buffers->GetTable().GetDepthStencilView(RenderTargetHandle(ShadowMapRenderJob::kCascadeArrayTarget))
            : nullptr;
    ShadowSetTexture(holder, "s_ShadowMap", cascades, hasSampler ? &sampler : nullptr);
    const bool variance = p.shadowFilter >= 4 && p.shadowFilter <= 9;
    (void)holder.SetBoolByName("enable_vsm", variance ? 1 : 0);
    const ShadowCascadeLayer* layer = owner_->GetCascadeLayer();
    const float cascadeCount = layer != nullptr ? static_cast<float>(layer->GetCascadeCount(view)) : 0.0f;
    float fade = 1.0f;
    if (p.renderingType == kShadowRenderingPlanarProjectionShadowMap) {
        fade = kShadowFixedFade;
    } else if (p.fadeoutDistance > kShadowMinFadeoutDistance) {
        fade = 1.0f / p.fadeoutDistance;
    }
    const float transition = p.cascadeTransitionfadeDistance;
    const float parameter[8] = {p.offset + 1.0f, cascadeCount, static_cast<float>(p.shadowFilter), p.normalBias,
                                fade, transition,
                                transition > kShadowMinTransitionDistance ? 1.0f / transition : 0.0f, 0.0f};
    ShadowSetRows(holder, "shadow_map_parameter", parameter, 2);
    if (buffers != nullptr) {
        const TargetSize size = buffers->GetTable().EvaluateRule(TargetSizeRule::kShadowMap);
        const float w = static_cast<float>(size.width);
        const float h = static_cast<float>(size.height);
        const float mapSize[4] = {w, h, w > 0.0f ? 1.0f / w : 0.0f, h > 0.0f ? 1.0f / h : 0.0f};
        ShadowSetRows(holder, "shadow_map_size", mapSize, 1);
    }
}

void ShadowParameterProvider::UpdateShadowViewConstants(ParameterValueSet& block, const RenderView& view,
                                                        uint32_t camera, uint32_t pass) const {
    FxShadowSettings p;
    if (owner_ == nullptr || camera >= view.frame.cameraCount || !ShadowJobSettings(view, &p)) return;
    const FrameCamera& frameCamera = view.frame.cameras[camera];
    const ShadowMapJobConfig& config = owner_->GetConfig();
    const bool fixed = p.renderingType == kShadowRenderingPlanarProjectionShadowMap;

    ShadowCascadeRecord records[kShadowCascadeCount];
    uint32_t count = 0;
    if (fixed) {
        records[0] = ShadowFixedCascade(p, frameCamera);
        count = 1;
    } else if (const ShadowCascadeLayer* layer = owner_->GetCascadeLayer()) {
        count = std::min(layer->ComputeCascades(view, camera, records), kShadowCascadeCount);
    }
    if (count == 0) records[0] = ShadowCascadeRecord{};

    bool cascadePass = false;
    for (uint32_t k = 0; k < kShadowCascadeCount; ++k) cascadePass = cascadePass || pass == config.pass[k];
    const int64_t offset = static_cast<int64_t>(pass) - static_cast<int64_t>(config.pass[0]);
    const uint32_t k = static_cast<uint32_t>(std::clamp<int64_t>(offset, 0, kShadowCascadeCount - 1));
    const uint32_t selected = cascadePass && !fixed && k < count ? k : 0;
    const ShadowCascadeRecord& chosen = records[selected];

    // Shadow-map texture coordinates: x right, y down, from clip space.
    ShadowMatrix texture = qel::math::IdentityMatrix();
    texture.m[0][0] = 0.5f;
    texture.m[1][1] = -0.5f;
    texture.m[3][0] = 0.5f;
    texture.m[3][1] = 0.5f;
    float scale[kShadowCascadeCount][4] = {};
    float shift[kShadowCascadeCount][4] = {};
    float splits[kShadowCascadeCount] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    float transitions[kShadowCascadeCount] = {};
    for (uint32_t i = 0; i < count; ++i) {
        ShadowMatrix m;
        qel::math::MultiplyMatrix4x4(&m, ShadowMatrixOf(records[i].projection), texture);
        const float scaleRow[4] = {m.m[0][0], m.m[1][1], m.m[2][2], 1.0f};
        const float shiftRow[4] = {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
        std::copy(std::begin(scaleRow), std::end(scaleRow), scale[i]);
        std::copy(std::begin(shiftRow), std::end(shiftRow), shift[i]);
        splits[i] = records[i].splitDepth;
        const float bias = std::fabs(records[i].bias) < kShadowMinBias ? kShadowMinBias : records[i].bias;
        transitions[i] = 1.0f / bias;
    }

    const ShadowMatrix source = p.enableShadowCamera ? ShadowMatrixOf(p.shadowCameraViewMatrix)
                                                 : ShadowMatrixOf(frameCamera.view);
    const float thirdRow[4] = {source.m[0][2], source.m[1][2], source.m[2][2], source.m[3][2]};
    ShadowSetRows(block, "shadow_camera_view_matrix_third_row", thirdRow, 1);
    const ShadowMatrix view0 = ShadowMatrixOf(chosen.view);
    const ShadowMatrix projection = ShadowMatrixOf(chosen.projection);
    ShadowMatrix viewProjection;
    qel::math::MultiplyMatrix4x4(&viewProjection, view0, projection);
    ShadowSetRows(block, "shadow_view_matrix", &view0.m[0][0], 4);
    ShadowSetRows(block, "shadow_view_proj_matrix", &viewProjection.m[0][0], 4);
    if (!cascadePass) {
        ShadowSetRows(block, "shadow_cascade_scale", &scale[0][0], kShadowCascadeCount);
        ShadowSetRows(block, "shadow_cascade_offset", &shift[0][0], kShadowCascadeCount);
        ShadowSetRows(block, "shadow_cascade_frustums_eye_space_depth", splits, 1);
        ShadowSetRows(block, "shadow_cascade_transition_scale", transitions, 1);
    } else {
        // The cascade's own pass draws from the shadow camera.
        const ShadowMatrix inverseProjection = ShadowInverseOrSelf(projection);
        const ShadowMatrix inverseView = ShadowInverseOrSelf(view0);
        const ShadowMatrix inverseViewProjection = ShadowInverseOrSelf(viewProjection);
        ShadowSetRows(block, "proj_matrix", &projection.m[0][0], 4);
        ShadowSetRows(block, "view_matrix", &view0.m[0][0], 4);
        ShadowSetRows(block, "inv_proj_matrix", &inverseProjection.m[0][0], 4);
        ShadowSetRows(block, "inv_view_matrix", &inverseView.m[0][0], 4);
        ShadowSetRows(block, "view_proj_matrix", &viewProjection.m[0][0], 4);
        ShadowSetRows(block, "inv_view_proj_matrix", &inverseViewProjection.m[0][0], 4);
    }
    ShadowSetRows(block, "u_planar_projection_shadow_plane", p.projectionPlane, 1);
    const float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ShadowSetRows(block, "u_planar_projection_shadow_color", color, 1);
    const float planar[4] = {p.vanishStart, p.vanishDistance, p.projectionBias, 1.0f};
    ShadowSetRows(block, "u_planar_projection_shadow_param", planar, 1);
    const float light[4] = {p.lightPosition[k][0], p.lightPosition[k][1], p.lightPosition[k][2], 1.0f};
    ShadowSetRows(block, "u_planar_projection_shadow_light_position", light, 1);
}

}  // namespace rk::vadrel
