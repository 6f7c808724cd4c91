#include "engine/render/fx/taa_job.h"

#include <cmath>
#include <cstring>

#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel {
namespace {

// The radical-inverse points of bases 2 and 3 from index 1.
constexpr float kTaaJitter[TAAJob::kJitterCount][2] = {
    {0.5f, 0.33333334f},   {0.25f, 0.6666667f},  {0.75f, 0.11111111f},  {0.125f, 0.44444445f},
    {0.625f, 0.7777778f}, {0.375f, 0.22222222f}, {0.875f, 0.5555556f}, {0.0625f, 0.8888889f},
};
constexpr float kTaaCutAcceleration = 10.0f;
constexpr float kTaaCutForwardDot = 0.98f;
constexpr uint32_t kTaaDepthAlways = 7;

struct TaaConstants {
    float taaParameter[2][4] = {};
    float textureInfo[3][4] = {};
    float gaussKernel[4] = {};
    float switches[4] = {};
};
static_assert(sizeof(TaaConstants) == 112);

qel::math::Matrix44 TaaCameraToWorld(const qel::math::Matrix44& view) {
    qel::math::Matrix44 inverse;
    return qel::math::InvertMatrix(view, &inverse) ? inverse : view;
}

qel::math::Matrix44 TaaMatrixOf(const float values[16]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, values, sizeof(m.m));
    return m;
}

void TaaForward(const qel::math::Matrix44& m, float out[3]) {
    // (0, 0, 1, 0) times the matrix: its third row.
    const float length = std::sqrt(m.m[2][0] * m.m[2][0] + m.m[2][1] * m.m[2][1] + m.m[2][2] * m.m[2][2]);
    for (int i = 0; i < 3; ++i) out[i] = length > 0.0f ? m.m[2][i] / length : 0.0f;
}

}  // namespace

void ComputeTaaParameters(const FxTAAParameter& taa, bool cut, float out[2][4]) {
    float range = 1.0f / (taa.velocityVarianceMax - taa.velocityVarianceMin);
    if (!std::isfinite(range)) range = 0.0f;
    const float rows[2][4] = {
        {cut ? 1.0f : taa.baseWeight, taa.velocityVarianceBasedWeightBias, cut ? 0.0f : taa.colorSpaceClippingScale,
         0.0f},
        {taa.velocityVarianceMin, taa.velocityVarianceMax, range, cut ? 0.0f : taa.colorSpaceClippingScaleForStatic},
    };
    std::memcpy(out, rows, sizeof(rows));
}

void ComputeTaaGaussKernel(uint32_t frameCounter, float jitterScale, float out[4]) {
    const uint32_t i = frameCounter % TAAJob::kJitterCount;
    const float jx = (kTaaJitter[i][0] - 0.5f) * jitterScale + 1.0f;
    const float jy = (kTaaJitter[i][1] - 0.5f) * jitterScale + 1.0f;
    float sum = 0.0f;
    for (uint32_t r = 0; r < 2; ++r) {
        for (uint32_t c = 0; c < 2; ++c) {
            const float dx = (static_cast<float>(c) + 0.5f) - jx;
            const float dy = (static_cast<float>(r) + 0.5f) - jy;
            out[r * 2 + c] = 1.9947114f * std::exp(-12.5f * (dx * dx + dy * dy));
            sum += out[r * 2 + c];
        }
    }
    for (uint32_t k = 0; k < 4; ++k) out[k] = sum > 0.0f ? out[k] / sum : 0.25f;
}

void TAAJob::GetJitterOffsets(uint32_t frameCounter, float scale, float out[4]) {
    const uint32_t i = frameCounter % kJitterCount;
    const uint32_t previous = (i + kJitterCount - 1) % kJitterCount;
    out[0] = (kTaaJitter[i][0] - 0.5f) * scale;
    out[1] = (kTaaJitter[i][1] - 0.5f) * scale;
    out[2] = (kTaaJitter[previous][0] - 0.5f) * scale;
    out[3] = (kTaaJitter[previous][1] - 0.5f) * scale;
}

void TAAJob::ApplyJitterToProjection(uint32_t frameCounter, uint32_t width, uint32_t height,
                                     qel::math::Matrix44* projection, float scale) {
    if (projection == nullptr || width == 0 || height == 0) return;
    float offsets[4];
    GetJitterOffsets(frameCounter, scale, offsets);
    projection->m[2][0] -= 2.0f * offsets[0] / static_cast<float>(width);
    projection->m[2][1] += 2.0f * offsets[1] / static_cast<float>(height);
}

bool TAAJob::IsCameraCut(const qel::math::Matrix44& current, const TaaHistory& history) {
    const qel::math::Matrix44 c0 = TaaCameraToWorld(current);
    const qel::math::Matrix44 c1 = TaaCameraToWorld(history.previous[history.olderIndex ^ 1u]);
    const qel::math::Matrix44 c2 = TaaCameraToWorld(history.previous[history.olderIndex]);
    float acceleration = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float a = (c0.m[3][i] - c1.m[3][i]) - (c1.m[3][i] - c2.m[3][i]);
        acceleration = std::fmax(acceleration, std::fabs(a));
    }
    float f0[3];
    float f1[3];
    TaaForward(c0, f0);
    TaaForward(c1, f1);
    const float dot = f0[0] * f1[0] + f0[1] * f1[1] + f0[2] * f1[2];
    return acceleration > kTaaCutAcceleration || dot < kTaaCutForwardDot;
}

TAAJob::TAAJob() { SetTarget(RenderTargetHandle(kPostFinalTarget)); }

TAAJob::~TAAJob() { TAAJob::OnFinalize(); }

void TAAJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    resolve_ = MakePass(desc, "taa_ps");
    copy_ = MakePass(desc, "copy_color");
    sharpen_ = MakePass(desc, "taa_adaptive_sharp_filter");
}

void TAAJob::OnFinalize() {
    ReleasePass(resolve_);
    ReleasePass(copy_);
    ReleasePass(sharpen_);
}

void TAAJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxAntiAliasing>(view).aaType == FxAntiAliasing::AATYPE_TAA,
                             CurrentViewMask::ForView(view.viewIndex));
}

void TAAJob::ExecuteImpl(RenderView& view) {
    const FxTAAParameter& taa = Fx<FxTAAParameter>(view);
    if (upscaling_ == 0 && taa.enableUpscaling) return;  // the temporal upscaler resolves then
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || resolve_ == nullptr || view.viewIndex >= kMaxViews) return;
    TaaHistory& history = history_[view.viewIndex];
    const uint32_t camera = view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0;
    const qel::math::Matrix44 current = TaaMatrixOf(view.frame.cameras[camera].view);
    if (!history.hasPrevious) {
        history.previous[0] = current;
        history.previous[1] = current;
        history.hasPrevious = true;
    }
    const uint32_t parity = history.frameCounter % 2;
    const uint32_t write = kHistoryTarget + parity;
    const uint32_t read = kHistoryTarget + (1 - parity);
    const TargetSize size = SizeOf(write);
    const TargetSize viewSize = ViewSizeOf(view);
    if (size.width == 0 || size.height == 0 || viewSize.width == 0 || viewSize.height == 0) return;
    const bool cut = IsCameraCut(current, history);

    TaaConstants k;
    ComputeTaaParameters(taa, cut, k.taaParameter);
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    k.textureInfo[0][0] = static_cast<float>(viewSize.width) / w;
    k.textureInfo[0][1] = static_cast<float>(viewSize.height) / h;
    const TargetSize scene = SizeOf(kPostAntiAliasInputTarget);
    k.textureInfo[0][2] = scene.width != 0 ? 1.0f / static_cast<float>(scene.width) : 0.0f;
    k.textureInfo[0][3] = scene.height != 0 ? 1.0f / static_cast<float>(scene.height) : 0.0f;
    k.switches[0] = upscaling_ != 0 ? 1.0f : 0.0f;
    if (upscaling_ != 0) ComputeTaaGaussKernel(history.frameCounter, taa.jitterScale, k.gaussKernel);
    PostEffectBindings bindings;
    bindings.constants = &k;
    bindings.constantBytes = sizeof(k);
    AddTexture(bindings, ViewOf(kPostAntiAliasInputTarget), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(read), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kVelocityTarget), &kPostPointClamp);
    SetBlend(false, PostBlend::kOne, PostBlend::kOne);
    context->SetDepthFunction(kTaaDepthAlways);
    context->SetDepthWriteEnable(false);
    SetScissor(viewSize.width, viewSize.height);
    (void)DrawInto(write, resolve_, bindings);
    context->SetScissorEnable(false);

    const float sharpness = cut ? 0.0f : taa.sharpnessPower;
    bindings.textureCount = 0;
    AddTexture(bindings, ViewOf(write), &kPostLinearClamp);
    AddTexture(bindings, nullptr, &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kVelocityTarget), &kPostPointClamp);
    if (taa.sharpnessPower <= 0.0f || sharpen_ == nullptr) {
        bindings.textureCount = 1;
        bindings.constantBytes = 0;
        (void)DrawInto(GetTarget(), copy_, bindings);
    } else {
        k.textureInfo[0][0] = 1.0f / w;
        k.textureInfo[0][1] = 1.0f / h;
        k.textureInfo[1][0] = taa.velocityVarianceMin;
        k.textureInfo[1][1] = taa.velocityVarianceMax;
        k.textureInfo[1][2] = k.taaParameter[1][2];
        k.textureInfo[1][3] = taa.debugVisualizeVelcotiyVariance ? 1.0f : 0.0f;
        const TargetSize render = table->GetRenderSize();
        k.textureInfo[2][0] = static_cast<float>(render.width) / w;
        k.textureInfo[2][1] = static_cast<float>(render.height) / h;
        k.textureInfo[2][2] = sharpness;
        (void)DrawInto(GetTarget(), sharpen_, bindings);
    }
    history.previous[history.olderIndex] = current;
    history.olderIndex ^= 1u;
    ++history.frameCounter;
}

}  // namespace rk::vadrel
