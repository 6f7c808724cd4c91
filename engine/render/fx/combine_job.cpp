#include "engine/render/fx/combine_job.h"

#include <cmath>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/contrast_curve.h"

namespace rk::vadrel {
namespace {

void CombineJobHold(IRenderResource*& slot, IRenderResource* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

float CombineSwitch(bool on) { return on ? 1.0f : 0.0f; }

}  // namespace

float ComputeBloomRangeFactor(const FxBloomParameter& bloom) {
    const float factor = 1.0f / (bloom.bloomMax - bloom.bloomThreshold);
    return std::isfinite(factor) ? factor : 0.0f;
}

bool IsBloomDrawn(const FxBloomParameter& bloom) { return bloom.enable && ComputeBloomRangeFactor(bloom) != 0.0f; }

float FilmicCurveAt(const FxToneMapParameterFilmic& f, float x) {
    constexpr float kE = 0.01f;
    constexpr float kF = 0.3f;
    const float a = f.shoulderStrength;
    const float b = f.linearStrength;
    const float c = f.linearAngle;
    const float d = f.toeStrength;
    return (x * (a * x + c * b) + d * kE) / (x * (a * x + b) + d * kF) - kE / kF;
}

CombineConstants ComputeCombineConstants(const CombineInputs& in) {
    CombineConstants k;
    const bool automatic = in.camera.exposureType == FxCameraControlParameter::EXPOSURE_AUTO;
    if (automatic) {
        const FxAutoExposureParameter& a = in.camera.autoExposure;
        k.tonemapParam[0][0] = a.lumMax;
        k.tonemapParam[0][1] = a.lumMin;
        k.tonemapParam[0][2] = a.middleGray;
        k.tonemapParam[0][3] = 1.0f;
    } else {
        k.tonemapParam[0][0] = in.camera.manualExposure.exposureValue;
    }
    FxToneMapParameter::Tonemap curve = in.toneMap.tonemapType;
    if (curve == FxToneMapParameter::TONEMAP_FILMIC) {
        // A white point the curve maps to zero (or past the numbers) would divide by zero:
        // the picture is drawn without a curve instead.
        const float white = FilmicCurveAt(in.toneMap.tonemapParamFilmic, in.toneMap.tonemapParamFilmic.whitePoint);
        if (!std::isfinite(white) || white == 0.0f) curve = FxToneMapParameter::TONEMAP_DISNEY;
    }
    if (curve == FxToneMapParameter::TONEMAP_FILMIC) {
        const FxToneMapParameterFilmic& f = in.toneMap.tonemapParamFilmic;
        const float row1[4] = {f.whitePoint, f.toeStrength, f.linearAngle, f.linearStrength};
        for (int i = 0; i < 4; ++i) k.tonemapParam[1][i] = row1[i];
        k.tonemapParam[2][0] = f.shoulderStrength;
    } else if (curve == FxToneMapParameter::TONEMAP_GT) {
        const FxToneMapParameterGT& g = in.toneMap.tonemapParamGT;
        const float row1[4] = {g.maxDisplayBrightness, g.contrast, g.linearSectionStart, g.linearSectionLength};
        for (int i = 0; i < 4; ++i) k.tonemapParam[1][i] = row1[i];
        k.tonemapParam[2][0] = g.black;
    }
    k.combineScale[0] = in.bloom.bloomScale;
    k.combineScale[1] = in.bloom.starScale;
    const bool bloom = IsBloomDrawn(in.bloom);
    k.switchImages[0] = CombineSwitch(bloom);
    k.switchImages[1] = CombineSwitch(bloom && in.bloom.glareType != FxBloomParameter::GLARE_DISABLE);
    k.switchImages[2] = CombineSwitch(automatic);
    k.switchImages[3] = CombineSwitch(in.screenSpaceGodray);
    k.switchCurves[0] = CombineSwitch(curve == FxToneMapParameter::TONEMAP_FILMIC);
    k.switchCurves[1] = CombineSwitch(curve == FxToneMapParameter::TONEMAP_ACES);
    k.switchCurves[2] = CombineSwitch(curve == FxToneMapParameter::TONEMAP_GT);
    k.switchCurves[3] = CombineSwitch(in.contrast.enable);
    const bool lut = in.contrast.useLut && in.colorGradingTables;
    k.switchLut[0] = CombineSwitch(lut);
    k.switchLut[1] = CombineSwitch(lut && in.contrast.blendRatio > 0.0f && in.contrast.blendRatio < 1.0f);
    ContrastCurveFactors factors{};
    ComputeContrastCurve({in.contrast.contrast, in.contrast.dynamicRange, in.contrast.crushShadows,
                          in.contrast.crushHilights},
                         &factors);
    for (int i = 0; i < 12; ++i) k.contrastFactor[i / 4][i % 4] = factors[static_cast<size_t>(i)];
    k.colorGradingFactor[0] = in.contrast.blendRatio;
    return k;
}

CombineJob::CombineJob() { SetViewMask(CurrentViewMask::kAllViews); }

CombineJob::~CombineJob() {
    CombineJob::OnFinalize();
    CombineJobHold(tables_[0], nullptr);
    CombineJobHold(tables_[1], nullptr);
}

void CombineJob::SetColorGradingTables(IRenderResource* first, IRenderResource* second) {
    CombineJobHold(tables_[0], first);
    CombineJobHold(tables_[1], second);
}

void CombineJob::OnSetup(const PipelineSetupDesc& desc) {
    setup_ = desc;
    ReleasePass(pass_);
    pass_ = MakePass(desc, "combine_ps");
}

void CombineJob::OnFinalize() { ReleasePass(pass_); }

void CombineJob::ExecuteImpl(RenderView& view) {
    RenderTargetTable* table = Table();
    ImplGpu::RenderingContextGpu* context = Context();
    if (table == nullptr || context == nullptr || pass_ == nullptr) return;
    CombineInputs inputs;
    inputs.camera = Fx<FxCameraControlParameter>(view);
    inputs.bloom = Fx<FxBloomParameter>(view);
    inputs.toneMap = Fx<FxToneMapParameter>(view);
    inputs.contrast = Fx<FxColorContrastParameter>(view);
    inputs.screenSpaceGodray = Fx<FxScreenSpaceGodrayParameter>(view).enable;
    inputs.colorGradingTables = tables_[0] != nullptr && tables_[1] != nullptr;
    const CombineConstants constants = ComputeCombineConstants(inputs);

    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, ViewOf(table->GetMainColorIndex()), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kLuminanceTarget), &kPostPointClamp);
    AddTexture(bindings, ViewOf(inputs.bloom.ghostCount == 0 ? kBloomTarget : kBloomWithGhostsTarget),
               &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kStarTarget), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kGodrayTarget), &kPostLinearClamp);
    AddTexture(bindings, tables_[0], &kPostLinearClamp);
    AddTexture(bindings, tables_[1], &kPostLinearClamp);

    const uint32_t output = DisplayTargetOf(Fx<FxAntiAliasing>(view).aaType);
    const TargetSize scissor = ScaledToTarget(view, SizeOf(kPostAntiAliasInputTarget));
    SetScissor(scissor.width, scissor.height);
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    (void)DrawInto(output, pass_, bindings);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
