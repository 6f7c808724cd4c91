#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"

#include <algorithm>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/fx/deferred_render_pipeline.h"
#include "engine/render/gfx/pipeline/gathered_cell_drawer.h"
#include "engine/render/gfx/pipeline/view_camera.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

namespace rk::gfx {
namespace {

// The G-buffer's two target descriptions: the opaque list, then the punch-through one, both in
// list view 0 and drawn with the pass of the same number and the meshes of the pass name
// given; the decals draw too.
vadrel::DeferredPipelineOwner EngineDeferredOwner(const vadrel::NameSymbolEntry* opaque,
                                                  const vadrel::NameSymbolEntry* punchThrough) {
    vadrel::DeferredPipelineOwner owner;
    owner.entries[0].ids[0] = 0;
    owner.entries[0].ids[1] = 0;
    owner.entries[0].ids[2] = 0;
    owner.entries[0].ids[3] = 0;
    owner.entries[1].ids[0] = 1;
    owner.entries[1].ids[1] = 0;
    owner.entries[1].ids[2] = 0;
    owner.entries[1].ids[3] = 1;
    owner.entries[0].globalParameters = reinterpret_cast<uint64_t>(opaque);
    owner.entries[1].globalParameters = reinterpret_cast<uint64_t>(punchThrough);
    owner.decals = true;
    return owner;
}

// The pass whose shadow values the lighting reads: the opaque pass, which is no cascade's.
constexpr uint32_t kLightingScenePass = 0;

// Copies up to `rows` float4 of the named value of the provider's output.
void CopyLightingRows(vadrel::ParameterValueSet& values, const char* name, float* out, uint32_t rows) {
    vadrel::NameSymbolEntry* entry = vadrel::NameSymbolTable::Intern(name);
    if (entry == nullptr) return;
    const uint32_t index = values.FindIndex(entry);
    entry->Release();
    const float* data = values.GetFloat4ArrayData(index);
    if (data == nullptr) return;
    const uint32_t count = std::min(rows, values.GetFloat4ArrayCount(index));
    std::memcpy(out, data, sizeof(float) * 4 * count);
}

void FillLightingCamera(const vadrel::RenderView& view, vadrel::DeferredLightingConstants& out) {
    const vadrel::FrameCamera* camera = FindViewCamera(view);
    if (camera == nullptr) return;
    const ViewCameraMatrices matrices = MakeViewCameraMatrices(*camera);
    qel::math::Matrix44 inverse;
    if (qel::math::InvertMatrix(matrices.viewProjection, &inverse)) {
        std::memcpy(out.invViewProj, inverse.m, sizeof(inverse.m));
    }
    qel::math::Matrix44 inverseView;
    if (qel::math::InvertMatrix(matrices.view, &inverseView)) {
        const qel::math::Vector4 position = qel::math::GetTranslation(inverseView);
        const float cameraPosition[4] = {position.x, position.y, position.z, 1.0f};
        std::copy(std::begin(cameraPosition), std::end(cameraPosition), out.cameraPosition);
    }
}

void FillLightingLight(const vadrel::RenderView& view, vadrel::DeferredLightingConstants& out) {
    vadrel::RenderScene* scene = view.GetScene();
    const auto* light = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
    if (light == nullptr) return;
    vadrel::Float4 parameters[vadrel::SCGlobalLight::kParameterCount];
    light->GetLightParameters(parameters);
    const vadrel::Float4& direction = parameters[vadrel::SCGlobalLight::kDirection];
    const vadrel::Float4& colour = parameters[vadrel::SCGlobalLight::kColor];
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) return;
    // The global light's direction points towards the light, as the shadow cascades take it.
    const float towards[4] = {direction.x, direction.y, direction.z, 0.0f};
    std::copy(std::begin(towards), std::end(towards), out.lightDirection);
    const float intensity = colour.w != 0.0f ? colour.w : 1.0f;
    const float scaled[4] = {colour.x * intensity, colour.y * intensity, colour.z * intensity, 1.0f};
    std::copy(std::begin(scaled), std::end(scaled), out.lightColor);
}

}  // namespace

EngineDeferredRenderJob::EngineDeferredRenderJob(uint32_t viewIndex)
    : vadrel::DeferredRenderJob(viewIndex),
      effects_(new vadrel::DefaultDeferredRenderJob(viewIndex)),
      opaqueName_(vadrel::NameSymbolTable::Intern(kOpaquePassName)),
      punchThroughName_(vadrel::NameSymbolTable::Intern(kPunchThroughPassName)) {
    effects_->AddRef();
    SetOwnerSettings(EngineDeferredOwner(opaqueName_, punchThroughName_));
}

EngineDeferredRenderJob::~EngineDeferredRenderJob() {
    if (frameValues_ != nullptr) frameValues_->Release();
    effects_->Release();
    for (vadrel::NameSymbolEntry* name : {opaqueName_, punchThroughName_}) {
        if (name != nullptr) name->Release();
    }
}

void EngineDeferredRenderJob::OnAfterModel(vadrel::RenderingPipeline& pipeline) {
    // The G-buffer fill, just added, draws the world's instances the frame gathered.
    auto* fill = pipeline.GetJobs().empty() ? nullptr
                                            : dynamic_cast<vadrel::ModelRenderOpPtJob*>(pipeline.GetJobs().back());
    if (fill != nullptr) fill->SetEntryDrawer(&DrawGBufferEntry, nullptr);
}

void EngineDeferredRenderJob::OnPreDeferred(vadrel::RenderingPipeline& pipeline) { pipeline.AddJob(effects_); }

}  // namespace rk::gfx

namespace rk::gfx {

void EngineDeferredRenderJob::Setup(const vadrel::PipelineSetupDesc& desc) {
    vadrel::DeferredRenderJob::Setup(desc);
    shadow_ = nullptr;
    for (vadrel::RenderJobBase* job : desc.pipeline != nullptr ? desc.pipeline->GetJobs()
                                                              : std::vector<vadrel::RenderJobBase*>{}) {
        if (auto* shadow = dynamic_cast<vadrel::ShadowMapRenderJob*>(job)) shadow_ = shadow;
    }
    if (frameValues_ == nullptr) {
        frameValues_ = vadrel::CreateFrameParameterSet();
        if (frameValues_ != nullptr) frameValues_->AddRef();
    }
}

vadrel::DeferredLightingConstants EngineDeferredRenderJob::ComputeLightingConstants(const vadrel::RenderView& view) {
    vadrel::DeferredLightingConstants constants;
    FillLightingCamera(view, constants);
    FillLightingLight(view, constants);
    const vadrel::ShadowParameterProvider* provider = shadow_ != nullptr ? shadow_->GetParameterProvider() : nullptr;
    if (provider == nullptr || frameValues_ == nullptr) return constants;
    vadrel::ParameterValueSet& values = frameValues_->Set();
    provider->UpdateShadowParameters(values, view);
    provider->UpdateShadowViewConstants(values, view, view.cameraIndex, kLightingScenePass);
    CopyLightingRows(values, "shadow_view_matrix", constants.shadowView, 4);
    CopyLightingRows(values, "shadow_camera_view_matrix_third_row", constants.shadowCameraViewThirdRow, 1);
    CopyLightingRows(values, "shadow_map_parameter", &constants.shadowMapParameter[0][0], 2);
    CopyLightingRows(values, "shadow_map_size", constants.shadowMapSize, 1);
    CopyLightingRows(values, "shadow_cascade_offset", &constants.shadowCascadeOffset[0][0], 4);
    CopyLightingRows(values, "shadow_cascade_scale", &constants.shadowCascadeScale[0][0], 4);
    CopyLightingRows(values, "shadow_cascade_frustums_eye_space_depth", constants.shadowCascadeFarEyeDepth, 1);
    CopyLightingRows(values, "shadow_cascade_transition_scale", constants.shadowCascadeTransitionScale, 1);
    return constants;
}

void EngineDeferredRenderJob::ExecuteImpl(vadrel::RenderView& view) {
    if (vadrel::DeferredShadingJob* shading = GetShadingJob()) shading->SetLightingConstants(ComputeLightingConstants(view));
    vadrel::DeferredRenderJob::ExecuteImpl(view);
}

}  // namespace rk::gfx
