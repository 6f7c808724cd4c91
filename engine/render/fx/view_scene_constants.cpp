#include "engine/render/fx/view_scene_constants.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/fx/contrast_curve.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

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
    const float rlrParam[8] = {rlr.maxRoughness != 0.0f ? -2.0f / rlr.maxRoughness : 0.0f,
                               rlr.traceSky ? 1.0f : 0.0f,
                               rlr.traceThreshold,
                               rlr.rayMarchingCount,
                               0.5f,
                               0.5f,
                               rlr.resolveReproj,
                               rlr.roughnessLevel};
    (void)set.SetFloat4ArrayByName("u_rlr_param", rlrParam, 2);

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
