#include "engine/render/fx/heat_haze_job.h"

#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

struct HeatHazeConstants {
    float param[3][4] = {};
    float viewParam[4] = {};
    float viewportInfo[4] = {};
    float invViewProj[16] = {};
};
static_assert(sizeof(HeatHazeConstants) == 144);

qel::math::Matrix44 HeatHazeMatrix(const float values[16]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, values, sizeof(m.m));
    return m;
}

}  // namespace

void ComputeHeatHazeParam(const FxHeatHazeParameter& p, float time, const float parallax[2], float aspect,
                          float out[3][4]) {
    const float rows[3][4] = {{time, p.scale, p.nearDepth, p.farDepth},
                              {p.maxHeight, p.cycle, 0.0f, 0.0f},
                              {-parallax[0] * p.parallaxCorrectFactor, parallax[1] * p.parallaxCorrectFactor * aspect,
                               0.0f, 0.0f}};
    std::memcpy(out, rows, sizeof(rows));
}

void AdvanceHeatHazeParallax(const float c[16], float previousRow2[4], float parallax[2]) {
    const float delta[3] = {c[8] - previousRow2[0], c[9] - previousRow2[1], c[10] - previousRow2[2]};
    parallax[0] += delta[0] * c[0] + delta[1] * c[1] + delta[2] * c[2];
    parallax[1] += delta[0] * c[4] + delta[1] * c[5] + delta[2] * c[6];
    std::memcpy(previousRow2, c + 8, 4 * sizeof(float));
}

HeatHazeJob::HeatHazeJob() { SetTarget(RenderTargetHandle(kPostAntiAliasInputTarget)); }

HeatHazeJob::~HeatHazeJob() { HeatHazeJob::OnFinalize(); }

void HeatHazeJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    parallax_[0] = parallax_[1] = 0.0f;
    copyPass_ = MakePass(desc, "copy_color");
    hazePass_ = MakePass(desc, "heat_haze");
    const TargetSize size = SizeOf(kPostAntiAliasInputTarget);
    aspect_ = size.height != 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
    PostEffectDrawPass* noisePass = MakePass(desc, "render_noise");
    if (noisePass != nullptr && MakeTexture(kNoiseSize, kNoiseSize, kFormatR8, &noise_, &noiseView_)) {
        HeatHazeConstants k;
        k.param[0][0] = static_cast<float>(kNoiseSize);
        k.param[0][1] = static_cast<float>(kNoiseSize);
        k.param[0][2] = static_cast<float>(kNoisePeriod);
        PostEffectBindings bindings;
        bindings.constants = &k;
        bindings.constantBytes = sizeof(k);
        SetBlend(false, PostBlend::kOne, PostBlend::kZero);
        (void)DrawIntoTexture(noise_, noisePass, bindings);
    }
    ReleasePass(noisePass);
    (void)MakeTexture(size.width, size.height, kFormatRgba8, &copy_, &copyView_);
}

void HeatHazeJob::OnFinalize() {
    ReleasePass(copyPass_);
    ReleasePass(hazePass_);
    ReleaseTexture(copy_, copyView_);
    ReleaseTexture(noise_, noiseView_);
}

void HeatHazeJob::BeginFrame(RenderView& view) {
    const auto* set = dynamic_cast<const FxParameterSet*>(view.fx);
    const FxParameterBlockOf<FxHeatHazeParameter>* block = set != nullptr ? set->Find<FxHeatHazeParameter>() : nullptr;
    // Without the record the time stands and the switch stays as it was.
    if (block == nullptr) return;
    const float deltaTime = setup_.manager != nullptr ? setup_.manager->GetDeltaTime() : 0.0f;
    time_ += deltaTime * block->value.speed;
    ComputeHeatHazeParam(block->value, time_, parallax_, aspect_, param_);
    SetEnabledForCurrentView(block->value.enable, CurrentViewMask::ForView(view.viewIndex));
}

void HeatHazeJob::ExecuteImpl(RenderView& view) {
    RenderTargetTable* table = Table();
    if (table == nullptr || copyPass_ == nullptr || hazePass_ == nullptr || copy_ == nullptr || noise_ == nullptr) {
        return;
    }
    const uint32_t camera = view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0;
    const FrameCamera& frameCamera = view.frame.cameras[camera];
    const float n = frameCamera.nearDistance;
    const float f = frameCamera.farDistance;
    // Without a camera's depth range the linear depth is undefined: no haze is drawn.
    if (!(f > n) || !(n > 0.0f)) return;
    PostEffectBindings copy;
    AddTexture(copy, ViewOf(kPostAntiAliasInputTarget), &kPostLinearClamp);
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    (void)DrawIntoTexture(copy_, copyPass_, copy);

    const qel::math::Matrix44 viewMatrix = HeatHazeMatrix(frameCamera.view);
    qel::math::Matrix44 cameraToWorld;
    if (!qel::math::InvertMatrix(viewMatrix, &cameraToWorld)) cameraToWorld = viewMatrix;
    AdvanceHeatHazeParallax(&cameraToWorld.m[0][0], previousRow2_, parallax_);

    HeatHazeConstants k;
    std::memcpy(k.param, param_, sizeof(param_));
    const float viewParam[4] = {n * f, f, n, n - f};
    std::memcpy(k.viewParam, viewParam, sizeof(viewParam));
    const TargetSize render = table->GetRenderSize();
    const TargetSize viewSize = ViewSizeOf(view);
    k.viewportInfo[0] = static_cast<float>(viewSize.width);
    k.viewportInfo[1] = static_cast<float>(viewSize.height);
    k.viewportInfo[2] = render.width != 0 ? static_cast<float>(viewSize.width) / static_cast<float>(render.width) : 1.0f;
    k.viewportInfo[3] =
        render.height != 0 ? static_cast<float>(viewSize.height) / static_cast<float>(render.height) : 1.0f;
    const qel::math::Matrix44 viewProj = qel::math::MultiplyMatrix(HeatHazeMatrix(frameCamera.projection), viewMatrix);
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(viewProj, &inverse)) inverse = viewProj;
    std::memcpy(k.invViewProj, inverse.m, sizeof(k.invViewProj));
    PostEffectBindings bindings;
    bindings.constants = &k;
    bindings.constantBytes = sizeof(k);
    AddTexture(bindings, copyView_, &kPostLinearClamp);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kDepthTarget)), &kPostPointClamp);
    AddTexture(bindings, noiseView_, &kPostLinearWrap);
    // The haze draws with the blend state the jobs before it left.
    (void)DrawInto(GetTarget(), hazePass_, bindings);
}

}  // namespace rk::vadrel
