#include "engine/render/fx/view_scene_constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/fx/contrast_curve.h"
#include "engine/render/fx/hi_z_job.h"
#include "engine/render/fx/scene_debug_primitive_drawer.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"
#include "engine/render/vadrel/scene/sc_wind_compute.h"

namespace rk::vadrel {
namespace {

constexpr float kSceneSmallDelta = 0.0001f;
constexpr float kSceneLargeReciprocal = 10000.0f;

template <class T>
const T& SceneRecord(const FxParameterSet& fx, bool* enabled = nullptr) {
    static const T kDefaults{};
    const FxParameterBlockOf<T>* block = fx.Find<T>();
    if (enabled != nullptr) *enabled = block != nullptr && block->enabled;
    return block != nullptr ? block->value : kDefaults;
}

void SceneVector(ParameterValueSet& set, const char* name, float x, float y, float z, float w) {
    const float values[4] = {x, y, z, w};
    (void)set.SetFloat4ArrayByName(name, values, 1);
}

void SceneFlag(ParameterValueSet& set, const char* name, bool on) { (void)set.SetBoolByName(name, on ? 1 : 0); }

// A zero divisor gives 0 rather than an infinity the shaders would carry on.
float SceneReciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

// u_rlr_param: the trace settings, then the half render size over the depth pyramid's.
void SceneRlrParam(ParameterValueSet& set, const FxRLRParameter& rlr, float pyramidScaleX, float pyramidScaleY) {
    const float values[8] = {rlr.maxRoughness != 0.0f ? -2.0f / rlr.maxRoughness : 0.0f,
                             rlr.traceSky ? 1.0f : 0.0f,
                             rlr.traceThreshold,
                             rlr.rayMarchingCount,
                             pyramidScaleX,
                             pyramidScaleY,
                             rlr.resolveReproj,
                             rlr.roughnessLevel};
    (void)set.SetFloat4ArrayByName("u_rlr_param", values, 2);
}

float SceneColorByte(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; }

qel::math::Matrix44 SceneMatrix(const float values[16]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, values, sizeof(m.m));
    return m;
}

qel::math::Matrix44 SceneInverse(const qel::math::Matrix44& m) {
    qel::math::Matrix44 inverse;
    return qel::math::InvertMatrix(m, &inverse) ? inverse : m;
}

void SceneMatrixValue(ParameterValueSet& set, const char* name, const qel::math::Matrix44& m) {
    (void)set.SetFloat4ArrayByName(name, &m.m[0][0], 4);
}

void SceneViewportInfo(ParameterValueSet& set, const char* name, TargetSize view, TargetSize render) {
    const float w = static_cast<float>(view.width);
    const float h = static_cast<float>(view.height);
    SceneVector(set, name, w, h, w != 0.0f ? static_cast<float>(render.width) / w : 0.0f,
                h != 0.0f ? static_cast<float>(render.height) / h : 0.0f);
}

}  // namespace

bool UpdateSceneTimeParam(float stored[4], float deltaTime, float elapsedTime, uint32_t frameCount) {
    const float frame = static_cast<float>(frameCount) - 1.0f;
    if (stored[3] == frame) return false;
    stored[0] = deltaTime;
    stored[1] = elapsedTime;
    stored[2] = deltaTime < kSceneSmallDelta ? kSceneLargeReciprocal : 1.0f / deltaTime;
    stored[3] = frame;
    return true;
}

void ComputeSceneTonemapParam(const FxCameraControlParameter& camera, float out[4]) {
    if (camera.exposureType == FxCameraControlParameter::EXPOSURE_AUTO) {
        out[0] = camera.autoExposure.lumMax;
        out[1] = camera.autoExposure.lumMin;
        out[2] = camera.autoExposure.middleGray;
        out[3] = 1.0f;
        return;
    }
    out[0] = std::exp2(-camera.manualExposure.exposureValue);
    out[1] = out[2] = out[3] = 0.0f;
}

void FillViewSceneConstants(ParameterValueSet& set, const FxParameterSet& fx, const ViewSceneFrame& frame) {
    const float w = static_cast<float>(frame.depthSize.width);
    const float h = static_cast<float>(frame.depthSize.height);
    SceneVector(set, "u_screen_info", w, h, w != 0.0f ? 1.0f / w : 0.0f, h != 0.0f ? 1.0f / h : 0.0f);
    const SmoothnessParameter& smoothness = SceneRecord<SmoothnessParameter>(fx);
    SceneVector(set, "g_smoothness_param", smoothness.first != 0.0f ? 1.0f / smoothness.first : 0.0f,
                smoothness.second, 0.0f, 0.0f);
    // The stored time lives in the set; it is rewritten only for a new frame.
    NameSymbolEntry* timeName = NameSymbolTable::Intern("g_time_param");
    const uint32_t timeIndex = set.FindIndex(timeName);
    if (timeName != nullptr) timeName->Release();
    if (float* stored = timeIndex < set.GetCount(kParameterConstants) ? set.GetFloat4ArrayData(timeIndex) : nullptr) {
        (void)UpdateSceneTimeParam(stored, frame.deltaTime, frame.elapsedTime, frame.frameCount);
    }
    SceneFlag(set, "enable_deferred_rendering", true);
    SceneFlag(set, "enable_vr", false);

    bool scatteringOn = false;
    const FxLightScatteringParameter& scattering = SceneRecord<FxLightScatteringParameter>(fx, &scatteringOn);
    SceneVector(set, "g_LightScatteringColor", scattering.color.x * frame.globalLightColor[0],
                scattering.color.y * frame.globalLightColor[1], scattering.color.z * frame.globalLightColor[2],
                scatteringOn ? 1.0f : 0.0f);
    SceneVector(set, "g_LightScattering_Ray_Mie_Ray2_Mie2", scattering.betaRayleigh.x, scattering.betaRayleigh.y,
                scattering.betaRayleigh.z, scattering.betaMie);
    const float g = scattering.g;
    SceneVector(set, "g_LightScattering_ConstG_FogDensity", (1.0f - g) * (1.0f - g), 1.0f + g * g, -2.0f * g, 0.0f);
    const float range = scattering.zfar - scattering.znear;
    SceneVector(set, "g_LightScatteringFarNearScale", range != 0.0f ? 1.0f / range : 0.0f, scattering.znear,
                scattering.depthScale, scattering.inScatteringScale);

    const FxRenderOption& option = SceneRecord<FxRenderOption>(fx);
    SceneVector(set, "g_debug_option", static_cast<float>(option.debugViewType),
                static_cast<float>(option.debugAmbientSpecularType), 0.0f, 0.0f);
    SceneFlag(set, "enable_ibl_plus_directional_specular", true);

    const FxCameraControlParameter& camera = SceneRecord<FxCameraControlParameter>(fx);
    SceneFlag(set, "enable_control_exposure", camera.exposureType == FxCameraControlParameter::EXPOSURE_AUTO);
    float tonemap[4];
    ComputeSceneTonemapParam(camera, tonemap);
    (void)set.SetFloat4ArrayByName("g_tonemap_param", tonemap, 1);
    if (frame.adaptedLuminance != nullptr) {
        NameSymbolEntry* luminance = NameSymbolTable::Intern("s_Luminance");
        (void)set.SetTextureById(luminance, frame.adaptedLuminance);
        if (luminance != nullptr) luminance->Release();
    }

    const DebugVisualizeParameter& visualize = SceneRecord<DebugVisualizeParameter>(fx);
    SceneVector(set, "u_histogram_param", visualize.minimum, visualize.maximum, static_cast<float>(visualize.mode), 0.0f);

    bool rlrOn = false;
    const FxRLRParameter& rlr = SceneRecord<FxRLRParameter>(fx, &rlrOn);
    SceneFlag(set, "enable_rlr", rlrOn);
    SceneFlag(set, "enable_rlr_trans_surface", rlrOn && rlr.useTrans);
    // The render size stands in for the depth pyramid's until the scene's pyramid is known.
    SceneRlrParam(set, rlr, 0.5f, 0.5f);
    const FxSGGIParameter& sggi = SceneRecord<FxSGGIParameter>(fx);
    const float sggiParam[8] = {1.0f - sggi.sgStartSmoothness,
                                SceneReciprocal(sggi.sgStartSmoothness - sggi.sgEndSmoothness),
                                1.0f - sggi.doStartSmoothness,
                                SceneReciprocal(sggi.doStartSmoothness - sggi.doEndSmoothness),
                                rlr.overrideRatio,
                                sggi.doOffset,
                                0.0f,
                                0.0f};
    (void)set.SetFloat4ArrayByName("u_sggi_param", sggiParam, 2);

    const FxColorContrastParameter& contrast = SceneRecord<FxColorContrastParameter>(fx);
    ContrastCurveFactors factors{};
    ComputeContrastCurve({contrast.contrast, contrast.dynamicRange, contrast.crushShadows, contrast.crushHilights},
                         &factors);
    (void)set.SetFloat4ArrayByName("u_contrast_factor", factors.data(), 3);
    SceneVector(set, "u_color_grading_factor", contrast.blendRatio, 0.0f, 0.0f, 0.0f);
    SceneFlag(set, "enable_hls_correction", contrast.useHlsCorrection);
    if (contrast.useHlsCorrection) {
        SceneVector(set, "u_hls_offset", contrast.hlsHueOffset, contrast.hlsLightnessOffset * 0.01f,
                    contrast.hlsSaturationOffset * 0.01f, 0.0f);
        SceneVector(set, "u_hls_rgb", static_cast<float>(contrast.hlsColorOffset[0]) / 255.0f,
                    static_cast<float>(contrast.hlsColorOffset[1]) / 255.0f,
                    static_cast<float>(contrast.hlsColorOffset[2]) / 255.0f, 0.0f);
    }

    const FxSSAOParameter& ssao = SceneRecord<FxSSAOParameter>(fx);
    SceneVector(set, "u_ssao_param", frame.occlusionDrawn ? 0.0f : 1.0f, ssao.ssaoParam.directLightingInfluence, 0.0f,
                0.0f);
    bool capsuleOn = false;
    const FxOcclusionCapsuleParameter& capsule = SceneRecord<FxOcclusionCapsuleParameter>(fx, &capsuleOn);
    float capsuleParam[8] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (capsuleOn) {
        const float values[8] = {SceneColorByte(capsule.occlusionColor, 24), SceneColorByte(capsule.occlusionColor, 16),
                                 SceneColorByte(capsule.occlusionColor, 8),  1.0f,
                                 SceneColorByte(capsule.shadowColor, 24),    SceneColorByte(capsule.shadowColor, 16),
                                 SceneColorByte(capsule.shadowColor, 8),     1.0f};
        std::memcpy(capsuleParam, values, sizeof(values));
    }
    (void)set.SetFloat4ArrayByName("u_occlusion_capsule_param", capsuleParam, 2);

    const FxSceneEnvironmentParameter& environment = SceneRecord<FxSceneEnvironmentParameter>(fx);
    const float t = environment.enableHighLight ? environment.highLightThreshold : 0.0f;
    const float highlight[8] = {t, environment.highLightObjectAmbientScale, environment.highLightObjectAlbedoHeighten,
                                0.0f, t, environment.highLightCharaAmbientScale,
                                environment.highLightCharaAlbedoHeighten, environment.highLightCharaFalloffScale};
    (void)set.SetFloat4ArrayByName("u_highlight_param", highlight, 2);
    const FxDetailParameter& detail = SceneRecord<FxDetailParameter>(fx);
    SceneVector(set, "u_detail_param", detail.detailDistance, detail.detailFadeRange, 0.0f, 0.0f);
    SceneVector(set, "u_wind_frequencies", 0.0f, 0.0f, 0.0f, 0.0f);
}

void FillSubViewSceneConstants(ParameterValueSet& set, const FxParameterSet& fx, const SubViewCamera& in) {
    if (in.camera == nullptr) return;
    const FrameCamera& camera = *in.camera;
    const FrameCamera& previous = in.previous != nullptr ? *in.previous : camera;
    SceneViewportInfo(set, "u_viewport_info", in.view, in.render);
    const TargetSize previousView =
        in.previousView.width == 0 || in.previousView.height == 0 ? in.render : in.previousView;
    SceneViewportInfo(set, "u_prev_viewport_info", previousView, in.render);
    const float n = camera.nearDistance;
    const float f = camera.farDistance;
    SceneVector(set, "u_view_param", n * f, f, n, n - f);
    SceneVector(set, "u_cameraPosition", in.cameraPosition[0], in.cameraPosition[1], in.cameraPosition[2], 1.0f);
    (void)set.SetFloat4ArrayByName("clear_color", in.clearColor, 1);

    const bool taa = SceneRecord<FxAntiAliasing>(fx).aaType == FxAntiAliasing::AATYPE_TAA;
    const FxTAAParameter& taaParameter = SceneRecord<FxTAAParameter>(fx);
    qel::math::Matrix44 projection = SceneMatrix(camera.projection);
    qel::math::Matrix44 previousProjection = SceneMatrix(previous.projection);
    if (taa) {
        SceneVector(set, "global_mip_bias", taaParameter.mipBias, 0.0f, 0.0f, 0.0f);
        float jitter[4];
        TAAJob::GetJitterOffsets(in.frameCounter, taaParameter.jitterScale, jitter);
        (void)set.SetFloat4ArrayByName("jitter_offset", jitter, 1);
        TAAJob::ApplyJitterToProjection(in.frameCounter, in.render.width, in.render.height, &projection,
                                        taaParameter.jitterScale);
        TAAJob::ApplyJitterToProjection(in.frameCounter + TAAJob::kJitterCount - 1, in.render.width, in.render.height,
                                        &previousProjection, taaParameter.jitterScale);
    }
    const qel::math::Matrix44 view = SceneMatrix(camera.view);
    SceneMatrixValue(set, "view_matrix", view);
    SceneMatrixValue(set, "inv_view_matrix", SceneInverse(view));
    SceneMatrixValue(set, "proj_matrix", projection);
    qel::math::Matrix44 depthProjection = projection;
    if (in.reverseDepth && f != n) {
        depthProjection.m[2][2] = n / (f - n);
        depthProjection.m[3][2] = n * f / (f - n);
    }
    SceneMatrixValue(set, "inv_proj_matrix", SceneInverse(depthProjection));
    const qel::math::Matrix44 viewProjection = qel::math::MultiplyMatrix(projection, view);
    SceneMatrixValue(set, "view_proj_matrix", viewProjection);
    SceneMatrixValue(set, "inv_view_proj_matrix", SceneInverse(viewProjection));
    SceneMatrixValue(set, "prev_view_proj_matrix",
                     qel::math::MultiplyMatrix(previousProjection, SceneMatrix(previous.view)));
}

}  // namespace rk::vadrel

namespace rk::vadrel {
namespace {

constexpr uint32_t kSceneDepthTarget = 1;
constexpr uint32_t kSceneHeightMapTarget = 41;
constexpr uint32_t kSceneFinalTarget = 60;  // the output-size picture the depth pyramid is planned on
constexpr uint32_t kSceneHeightMapFrustumColour = 0xFFFF00FFu;
constexpr uint32_t kSceneDeformationCopyTarget = 1;  // the post effects' copy of the picture
// Linear filtering, border addressing: the wind field fades out at its edges.
constexpr SamplerDescription kSceneWindSampler = {1, 1, 1, 3, 3, 3, 0, 0.0f};
constexpr const char* kSceneUserParameterNames[RenderManager::kUserParameters] = {
    "g_global_user_param_0", "g_global_user_param_1", "g_global_user_param_2", "g_global_user_param_3"};

void SceneTexture(ParameterValueSet& set, const char* name, IRenderResource* texture) {
    const NameSymbol symbol(name);
    (void)set.SetTextureById(symbol.GetEntry(), texture);
}

void SceneSampler(ParameterValueSet& set, const char* name, const SamplerDescription& description) {
    const NameSymbol symbol(name);
    for (uint32_t i = 0; i < set.GetCount(kParameterSampler); ++i) {
        if (set.GetName(kParameterSampler, i) == symbol.GetEntry()) set.SetSamplerDesc(i, description);
    }
}

// Outlines the volume a view-projection matrix sees in the scene's debug primitives, for
// this view alone; nothing when the scene draws none.
void SceneDebugFrustum(const RenderView& view, const qel::math::Matrix44& viewProjection, uint32_t colour) {
    RenderScene* scene = view.GetScene();
    const auto* debug = scene != nullptr ? scene->Find<SCDebugPrimitive>() : nullptr;
    auto* drawer = debug != nullptr ? dynamic_cast<SceneDebugPrimitiveDrawer*>(debug->GetDrawer()) : nullptr;
    if (drawer == nullptr) return;
    drawer->GetRenderer().AddFrustum(viewProjection, colour, CurrentViewMask::ForView(view.viewIndex));
}

// A texture a getter handed over with a reference, let go when the fill is done (the set
// takes its own).
class HeldTexture {
public:
    explicit HeldTexture(IRenderResource* texture) : texture_(texture) {}
    HeldTexture(const HeldTexture&) = delete;
    HeldTexture& operator=(const HeldTexture&) = delete;
    ~HeldTexture() {
        if (texture_ != nullptr) texture_->Release();
    }
    [[nodiscard]] IRenderResource* Get() const { return texture_; }

private:
    IRenderResource* texture_;
};

// The view's scene hooks, each held while the view's constants are filled: a hook the scene
// drops meanwhile stays alive until the fill is done.
class HeldSceneHooks {
public:
    explicit HeldSceneHooks(const RenderView& view) {
        if (RenderScene* scene = view.GetScene()) hooks_ = scene->GetHooks();
        for (SceneViewHook* hook : hooks_) hook->AddRef();
    }
    HeldSceneHooks(const HeldSceneHooks&) = delete;
    HeldSceneHooks& operator=(const HeldSceneHooks&) = delete;
    ~HeldSceneHooks() {
        for (SceneViewHook* hook : hooks_) hook->Release();
    }
    [[nodiscard]] const std::vector<SceneViewHook*>& Get() const { return hooks_; }

private:
    std::vector<SceneViewHook*> hooks_;
};

const FrameCamera* SubViewFrameCamera(const RenderView& view, uint32_t subView) {
    return subView < view.frame.cameraCount ? &view.frame.cameras[subView] : nullptr;
}

// The camera of the history slot written last, when it is the previous frame's; the
// history keeps one camera of the view, and any other sub-view repeats its current one.
const FrameCamera* PreviousHistoryCamera(const RenderView& view, uint32_t subView, const FrameCamera& current,
                                         FrameCamera* storage) {
    if (view.viewRenderer == nullptr || view.manager == nullptr) return &current;
    if (subView != view.viewRenderer->GetCameraIndex()) return &current;
    if ((view.manager->GetPauseFlags() & RenderManagerBase::kPauseClock) != 0) return &current;
    const CameraHistory& history = view.viewRenderer->GetCameraHistory();
    if (history.resetPending || history.framesSinceReset == 0) return &current;
    const uint8_t last = history.currentSlot ^ 1u;
    *storage = current;
    std::memcpy(storage->view, history.view[last], sizeof(storage->view));
    std::memcpy(storage->projection, history.projection[last], sizeof(storage->projection));
    return storage;
}

}  // namespace

ViewSceneFrame ViewSceneFrameOf(const RenderView& view) {
    ViewSceneFrame frame;
    RenderManagerBase* manager = view.manager;
    if (manager == nullptr) return frame;
    frame.deltaTime = manager->GetDeltaTime();
    frame.elapsedTime = manager->GetElapsedTime();
    frame.frameCount = manager->GetFrameCount();
    if (RenderBufferSet* buffers = manager->GetRenderBuffers()) {
        frame.depthSize = buffers->GetTable().GetDepthStencilSize(RenderTargetHandle(kSceneDepthTarget));
    }
    RenderScene* scene = view.GetScene();
    if (const auto* light = scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr) {
        Float4 parameters[SCGlobalLight::kParameterCount];
        light->GetLightParameters(parameters);
        const Float4& colour = parameters[SCGlobalLight::kColor];
        frame.globalLightColor[0] = colour.x;
        frame.globalLightColor[1] = colour.y;
        frame.globalLightColor[2] = colour.z;
    }
    const auto* resources = scene != nullptr ? scene->Find<SCPostEffectResource>() : nullptr;
    if (resources != nullptr && view.viewName != nullptr) {
        frame.adaptedLuminance = resources->GetViewTextureView(view.viewName->GetText());
    }
    return frame;
}

void FillViewSceneResources(ParameterValueSet& set, const RenderView& view, const FxParameterSet& fx) {
    RenderManagerBase* manager = view.manager;
    if (manager == nullptr) return;
    SceneTexture(set, "s_Dither", manager->GetBuiltinTexture(RenderManagerBase::kDither));
    SceneTexture(set, "s_Common_CDRF", manager->GetCommonCdrfTexture());
    if (const auto* full = dynamic_cast<const RenderManager*>(manager)) {
        for (uint32_t i = 0; i < RenderManager::kUserParameters; ++i) {
            float value[4];
            full->GetUserParameter(i, value);
            (void)set.SetFloat4ArrayByName(kSceneUserParameterNames[i], value, 1);
        }
        SceneTexture(set, "s_GlobalUser0", full->GetUserTexture(0));
    }
    const FxHeightMapParameter& height = SceneRecord<FxHeightMapParameter>(fx);
    SceneMatrixValue(set, "heightmap_view_matrix", height.viewMatrix);
    const qel::math::Matrix44 heightViewProjection = qel::math::MultiplyMatrix(height.projMatrix, height.viewMatrix);
    SceneMatrixValue(set, "heightmap_view_proj_matrix", heightViewProjection);
    if (height.debugDrawFrustum) SceneDebugFrustum(view, heightViewProjection, kSceneHeightMapFrustumColour);
    RenderBufferSet* buffers = manager->GetRenderBuffers();
    if (buffers == nullptr) return;
    RenderTargetTable& table = buffers->GetTable();
    SceneTexture(set, "s_DepthBuffer", table.GetDepthStencilView(RenderTargetHandle(kSceneDepthTarget)));
    const uint32_t heightTarget = kSceneHeightMapTarget + (height.enableMultiHeightmap ? view.viewIndex : 0);
    const TargetSize size = table.GetSize(RenderTargetHandle(kSceneHeightMapTarget));
    SceneVector(set, "heightmap_parameter", size.width != 0 ? 1.0f / static_cast<float>(size.width) : 0.0f,
                size.height != 0 ? 1.0f / static_cast<float>(size.height) : 0.0f, height.heightScale,
                height.referenceValue);
    SceneTexture(set, "s_HeightMap", table.GetView(RenderTargetHandle(heightTarget)));
}

void FillViewSceneComponents(ParameterValueSet& set, const RenderView& view, const FxParameterSet& fx) {
    RenderScene* scene = view.GetScene();
    if (scene == nullptr) return;
    if (const auto* atmosphere = scene->Find<SCAtmosphere>()) {
        Float4 coefficients[SCAtmosphere::kSkyCoefficientCount];
        atmosphere->GetSkyCoefficients(coefficients);
        (void)set.SetFloat4ArrayByName("u_sky_sh_param", &coefficients[0].x, SCAtmosphere::kSkyCoefficientCount);
        if (IRenderResource* transfer = atmosphere->GetTexture(SCAtmosphere::kSkyLightingBuffer)) {
            SceneTexture(set, "s_PRT", transfer);
        }
    }
    if (const auto* wind = scene->Find<SCWindCompute>()) {
        const Float4 origin = wind->GetOrigin();
        const Float4 extent = wind->GetExtent();
        const Float4 direction = wind->GetDirection();
        const Float4 second = wind->GetSecondVector();
        const float windParam[20] = {origin.x, origin.y, origin.z, 0.0f,
                                     SceneReciprocal(extent.x), SceneReciprocal(extent.y), SceneReciprocal(extent.z), 0.0f,
                                     direction.x, direction.y, direction.z, wind->GetValue(0),
                                     second.x, second.y, second.z, wind->GetValue(1),
                                     wind->GetValue(2), wind->GetValue(3), 1.0f - wind->GetValue(4),
                                     1.0f - wind->GetValue(5)};
        (void)set.SetFloat4ArrayByName("u_wind_param", windParam, 5);
    }
    if (auto* terrain = scene->Find<SCTerrain>()) {
        const uint32_t* info = terrain->GetInfo();
        float fifth = 0.0f;
        float sixth = 0.0f;
        std::memcpy(&fifth, &info[4], sizeof(fifth));
        std::memcpy(&sixth, &info[5], sizeof(sixth));
        SceneVector(set, "u_terrain_info", static_cast<float>(info[0]), fifth, sixth, 0.0f);
    }
    const auto* resources = scene->Find<SCPostEffectResource>();
    IRenderResource* pyramid = resources != nullptr ? resources->GetSharedTexture() : nullptr;
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    if (pyramid == nullptr) return;
    SceneTexture(set, "s_Hiz", pyramid);
    if (buffers == nullptr) return;
    RenderTargetTable& table = buffers->GetTable();
    const TargetSize output = table.GetSize(RenderTargetHandle(kSceneFinalTarget));
    const HiZLayout layout = PlanHiZLayout(output.width, output.height);
    const TargetSize render = table.GetRenderSize();
    if (layout.width == 0 || layout.height == 0) return;
    SceneRlrParam(set, SceneRecord<FxRLRParameter>(fx),
                  0.5f * static_cast<float>(render.width) / static_cast<float>(layout.width),
                  0.5f * static_cast<float>(render.height) / static_cast<float>(layout.height));
}

void FillViewSceneTextureSources(ParameterValueSet& set, const RenderView& view, const FxParameterSet& fx) {
    RenderManagerBase* manager = view.manager;
    IRenderResource* black = manager != nullptr ? manager->GetBuiltinTexture(RenderManagerBase::kBlack) : nullptr;
    IRenderResource* flat = manager != nullptr ? manager->GetBuiltinTexture(RenderManagerBase::kFlatNormal) : nullptr;
    const auto orDefault = [](IRenderResource* texture, IRenderResource* fallback) {
        return texture != nullptr ? texture : fallback;
    };
    RenderScene* scene = view.GetScene();
    const auto* environment = scene != nullptr ? scene->Find<SCEnvironment>() : nullptr;
    SceneTexture(set, "s_Wind", orDefault(environment != nullptr ? environment->GetTexture() : nullptr, black));
    SceneSampler(set, "s_Wind", kSceneWindSampler);

    const auto* interaction = scene != nullptr ? scene->Find<SCInteractionCompute>() : nullptr;
    SceneTexture(set, "s_Interaction", orDefault(interaction != nullptr ? interaction->GetTexture() : nullptr, black));
    const Float4 vector = interaction != nullptr ? interaction->GetVector() : Float4{};
    const float interactionParam[8] = {vector.x, vector.y, vector.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    (void)set.SetFloat4ArrayByName("u_interaction_param", interactionParam, 2);

    const auto* terrain = scene != nullptr ? scene->Find<SCTerrain>() : nullptr;
    const HeldTexture baseNormal(terrain != nullptr ? terrain->GetBaseNormalTexture() : nullptr);
    const HeldTexture detailNormal(terrain != nullptr ? terrain->GetDetailNormalTexture() : nullptr);
    const HeldTexture splat(terrain != nullptr ? terrain->GetSplatTexture() : nullptr);
    SceneTexture(set, "s_TerrainBaseNrm", orDefault(baseNormal.Get(), flat));
    SceneTexture(set, "s_TerrainDetailNrm", orDefault(detailNormal.Get(), flat));
    SceneTexture(set, "s_TerrainSplatmap", orDefault(splat.Get(), black));

    IRenderResource* deformationCopy = nullptr;
    RenderBufferSet* buffers = manager != nullptr ? manager->GetRenderBuffers() : nullptr;
    if (SceneRecord<FxRenderOption>(fx).enableEffectDeformation && buffers != nullptr) {
        deformationCopy = buffers->GetTable().GetView(RenderTargetHandle(kSceneDeformationCopyTarget));
    }
    SceneTexture(set, "s_FrameBufferLDR", orDefault(deformationCopy, black));
}

SubViewCamera SubViewCameraOf(const RenderView& view, uint32_t subView) {
    SubViewCamera camera;
    camera.camera = SubViewFrameCamera(view, subView);
    std::memcpy(camera.clearColor, view.frame.clearColor, sizeof(camera.clearColor));
    camera.reverseDepth = IsReverseDepth();
    if (view.manager != nullptr) camera.frameCounter = view.manager->GetFrameCount();
    TargetSize render;
    if (view.manager != nullptr && view.manager->GetRenderBuffers() != nullptr) {
        render = view.manager->GetRenderBuffers()->GetTable().GetRenderSize();
    }
    TargetSize viewSize = render;
    if (view.viewRenderer != nullptr) {
        const ViewSize size = view.viewRenderer->GetViewSize();
        const ViewSize own = view.viewRenderer->GetRenderSize();
        if (size.width != 0 && size.height != 0) viewSize = {size.width, size.height};
        if (own.width != 0 && own.height != 0) render = {own.width, own.height};
    }
    camera.view = viewSize;
    camera.render = render;
    if (camera.camera == nullptr) return camera;
    const qel::math::Matrix44 inverseView = SceneInverse(SceneMatrix(camera.camera->view));
    const qel::math::Vector4 position = qel::math::GetTranslation(inverseView);
    camera.cameraPosition[0] = position.x;
    camera.cameraPosition[1] = position.y;
    camera.cameraPosition[2] = position.z;
    return camera;
}

void FillSceneGlobalLight(ParameterValueSet& set, const RenderView& view) {
    RenderScene* scene = view.GetScene();
    const auto* light = scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr;
    if (light == nullptr) return;
    Float4 parameters[SCGlobalLight::kParameterCount];
    light->GetLightParameters(parameters);
    const Float4& direction = parameters[SCGlobalLight::kDirection];
    const Float4& colour = parameters[SCGlobalLight::kColor];
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) return;
    // The global light's direction points towards the light, as the shadow cascades take it.
    SceneVector(set, "u_lightDirection", direction.x, direction.y, direction.z, 0.0f);
    const float intensity = colour.w != 0.0f ? colour.w : 1.0f;
    SceneVector(set, "u_lightColor", colour.x * intensity, colour.y * intensity, colour.z * intensity, 1.0f);
}

void SetupSubViewSceneConstants(ParameterValueSet& copy, const RenderView& view, uint32_t subView) {
    SubViewCamera camera = SubViewCameraOf(view, subView);
    FrameCamera previous;
    if (camera.camera != nullptr) camera.previous = PreviousHistoryCamera(view, subView, *camera.camera, &previous);
    // A view without a set of its own reads every record's defaults.
    const auto* fx = dynamic_cast<const FxParameterSet*>(view.fx);
    const FxParameterSet defaults;
    FillSubViewSceneConstants(copy, fx != nullptr ? *fx : defaults, camera);
}

void BuildViewSceneConstants(SceneParameterTable& table, ScratchAllocator& scratch, const RenderView& view,
                             ParameterValueSet& viewSet, const std::vector<SceneParameterListener*>& listeners) {
    const auto* fx = dynamic_cast<const FxParameterSet*>(view.fx);
    const FxParameterSet defaults;
    FillViewSceneConstants(viewSet, fx != nullptr ? *fx : defaults, ViewSceneFrameOf(view));
    FillViewSceneResources(viewSet, view, fx != nullptr ? *fx : defaults);
    FillViewSceneComponents(viewSet, view, fx != nullptr ? *fx : defaults);
    FillViewSceneTextureSources(viewSet, view, fx != nullptr ? *fx : defaults);
    FillSceneGlobalLight(viewSet, view);
    for (SceneParameterListener* listener : listeners) {
        if (listener != nullptr) listener->OnViewSceneParameters(viewSet, view);
    }
    // The scene's hooks follow the pipeline's listeners, as their values are the scene's.
    const HeldSceneHooks held(view);
    const std::vector<SceneViewHook*>& hooks = held.Get();
    auto* viewContext = const_cast<RenderView*>(&view);
    for (SceneViewHook* hook : hooks) hook->ApplyToView(&viewSet, viewContext);
    const uint32_t subViews = std::max(view.frame.cameraCount, 1u);
    const uint32_t passes = table.passCount;
    table.subViewCount = 0;
    table.entries = nullptr;
    const uint64_t bytes = (uint64_t{subViews} * passes * sizeof(TransientParameterValueSet) + 15) & ~uint64_t{15};
    if (passes == 0 || bytes == 0) return;
    auto* entries = static_cast<TransientParameterValueSet*>(scratch.Allocate(bytes));
    if (entries == nullptr) return;
    for (uint32_t i = 0; i < subViews * passes; ++i) entries[i] = TransientParameterValueSet{};
    table.entries = entries;
    table.subViewCount = subViews;
    for (uint32_t i = 0; i < subViews; ++i) {
        for (uint32_t j = 0; j < passes; ++j) {
            TransientParameterValueSet& copy = entries[i * passes + j];
            // Out of scratch memory the entry stays empty and its draws take no scene values.
            if (!ParameterValueSet::MakeTransientCopy(&copy, viewSet, scratch)) continue;
            SetupSubViewSceneConstants(*copy.set, view, i);
            for (SceneParameterListener* listener : listeners) {
                if (listener != nullptr) listener->OnSubViewSceneParameters(copy, view, i, j);
            }
            for (SceneViewHook* hook : hooks) hook->FillViewData(&copy, viewContext, i);
        }
    }
}

void ViewSceneConstantsBuilder::BuildViewSceneConstants(SceneParameterTable& table, ScratchAllocator& scratch,
                                                        const RenderView& view, ParameterValueSet& viewSet,
                                                        const std::vector<SceneParameterListener*>& listeners) {
    vadrel::BuildViewSceneConstants(table, scratch, view, viewSet, listeners);
}

}  // namespace rk::vadrel
