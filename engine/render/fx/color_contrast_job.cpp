#include "engine/render/fx/color_contrast_job.h"

#include <algorithm>
#include <iterator>

#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr SamplerDescription kLinearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
constexpr float kPercent = 0.01f;
constexpr float kByteToUnit = 1.0f / 255.0f;
constexpr uint32_t kSourceTexture = 0;
constexpr uint32_t kFirstLutTexture = 1;

uint32_t LutSlot(uint32_t index) { return index < ColorContrastJob::kLutSlots ? index : ColorCorrectPlan::kNoLut; }

}  // namespace

ColorContrastSettings MakeColorContrastSettings(const FxColorContrastParameter& record) {
    ColorContrastSettings settings;
    settings.enable = record.enable;
    settings.curve = {record.contrast, record.dynamicRange, record.crushShadows, record.crushHilights};
    settings.useLut = record.useLut;
    // A negative index, like one of 8 or more, names no table.
    settings.lutIndex0 = static_cast<uint32_t>(record.lutIndex0);
    settings.lutIndex1 = static_cast<uint32_t>(record.lutIndex1);
    settings.blendRatio = record.blendRatio;
    settings.useHlsCorrection = record.useHlsCorrection;
    settings.hlsHueOffset = record.hlsHueOffset;
    settings.hlsLightnessOffset = record.hlsLightnessOffset;
    settings.hlsSaturationOffset = record.hlsSaturationOffset;
    std::copy(std::begin(record.hlsColorOffset), std::end(record.hlsColorOffset), settings.hlsColorOffset);
    return settings;
}

ColorCorrectPlan ColorContrastJob::Plan(const ColorContrastSettings& settings) {
    ColorCorrectPlan plan;
    ContrastCurveFactors curve{};
    ComputeContrastCurve(settings.curve, &curve);
    std::copy(curve.begin(), curve.end(), plan.constants.contrastFactor);
    if (settings.useHlsCorrection) {
        plan.constants.hlsOffset[0] = settings.hlsHueOffset;
        plan.constants.hlsOffset[1] = settings.hlsLightnessOffset * kPercent;
        plan.constants.hlsOffset[2] = settings.hlsSaturationOffset * kPercent;
        for (uint32_t i = 0; i < 3; ++i) {
            plan.constants.hlsRgb[i] = static_cast<float>(settings.hlsColorOffset[i]) * kByteToUnit;
        }
    }
    plan.constants.colorGradingFactor[0] = settings.blendRatio;
    plan.switches[ColorCorrectPlan::kUseLut] = settings.useLut;
    plan.switches[ColorCorrectPlan::kLutBlend] = settings.blendRatio > 0.0f && settings.blendRatio < 1.0f;
    plan.switches[ColorCorrectPlan::kHlsCorrection] = settings.useHlsCorrection;
    if (settings.useLut) {
        if (settings.blendRatio >= 1.0f) {
            plan.lutSlots[0] = plan.lutSlots[1] = LutSlot(settings.lutIndex1);
        } else {
            plan.lutSlots[0] = LutSlot(settings.lutIndex0);
            plan.lutSlots[1] = LutSlot(settings.lutIndex1);
        }
    }
    return plan;
}

ColorContrastJob::~ColorContrastJob() {
    if (pass_ != nullptr) pass_->Release();
}

void ColorContrastJob::OnSetup(const PipelineSetupDesc& desc) {
    if (desc.manager == nullptr || desc.device == nullptr) return;
    const BuiltinContainer vertex = desc.manager->FindBuiltinContainer(kVertexShader);
    const BuiltinContainer pixel = desc.manager->FindBuiltinContainer(kPixelShader);
    if (vertex.data == nullptr || pixel.data == nullptr) return;
    ShaderCache& cache = desc.manager->GetShaderCache();
    if (pass_ == nullptr) {
        pass_ = new PostEffectDrawPass();
        if (pass_ == nullptr) return;
        pass_->AddRef();
    }
    (void)pass_->Setup(desc.device, cache.GetVertexShader(vertex.data, vertex.size),
                       cache.GetPixelShader(pixel.data, pixel.size));
}

bool ColorContrastJob::IsReady() const { return pass_ != nullptr && pass_->IsSetUp(); }

bool ColorContrastJob::Draw(ImplGpu::RenderingContextGpu* context, IRenderResource* const* luts) {
    IRenderResource* target = GetOutput(0);
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(target);
    if (context == nullptr && GetRenderBuffers() != nullptr) context = GetRenderBuffers()->GetContext();
    if (context == nullptr || !IsReady() || GetInput(0) == nullptr || view == nullptr) return false;
    const ColorCorrectPlan plan = Plan(GetActiveSettings());
    PostEffectBindings bindings;
    bindings.constants = &plan.constants;
    bindings.constantBytes = sizeof(plan.constants);
    bindings.textures[kSourceTexture] = GetInput(0);
    bindings.samplers[kSourceTexture] = &kLinearClamp;
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t slot = plan.lutSlots[i];
        bindings.textures[kFirstLutTexture + i] = luts != nullptr && slot != ColorCorrectPlan::kNoLut ? luts[slot] : nullptr;
        bindings.samplers[kFirstLutTexture + i] = &kLinearClamp;
    }
    bindings.textureCount = kFirstLutTexture + 2;
    RenderTargetSetDesc targets;
    targets.Set(target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(view->Info().width, view->Info().height);
    context->SetViewports(&viewport, 1);
    return pass_->Draw(context, bindings, false);
}

void ColorContrastJob::ExecuteImpl(RenderView& view) {
    if (!useOwn_) {
        const auto* set = dynamic_cast<const FxParameterSet*>(view.fx);
        if (const auto* block = set != nullptr ? set->Find<FxColorContrastParameter>() : nullptr) {
            frame_ = MakeColorContrastSettings(block->value);
        }
    }
    IRenderResource* luts[kLutSlots] = {};
    RenderScene* scene = view.GetScene();
    if (const auto* grading = scene != nullptr ? scene->Find<SCColorGradingLUT>() : nullptr) {
        for (uint32_t i = 0; i < kLutSlots; ++i) luts[i] = grading->GetLUT(i);
    }
    (void)Draw(nullptr, luts);
}

}  // namespace rk::vadrel
