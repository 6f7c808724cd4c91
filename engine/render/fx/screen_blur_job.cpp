#include "engine/render/fx/screen_blur_job.h"

#include <algorithm>
#include <cmath>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

constexpr int32_t kScreenBlurRadialTaps = 10;
constexpr float kScreenBlurFrameTime = 1.0f / 60.0f;

float ScreenBlurRatio(uint32_t a, uint32_t b) { return b != 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f; }

}  // namespace

int32_t ClampRadialBlurTaps(int32_t sampleNum) { return std::clamp(sampleNum, 0, kScreenBlurRadialTaps); }

bool ComputeMotionBlurScale(float blurPower, float deltaTime, float* scale) {
    const float value = blurPower * kScreenBlurFrameTime / deltaTime;
    if (!(deltaTime > 0.0f) || !std::isfinite(value)) return false;
    *scale = value;
    return true;
}

TargetSize MotionBlurTiles(TargetSize view) {
    return {std::max(1u, (view.width + ScreenBlurJob::kTileEdge - 1) / ScreenBlurJob::kTileEdge),
            std::max(1u, (view.height + ScreenBlurJob::kTileEdge - 1) / ScreenBlurJob::kTileEdge)};
}

ScreenBlurJob::~ScreenBlurJob() { ScreenBlurJob::OnFinalize(); }

void ScreenBlurJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    historyValid_ = false;
    static constexpr const char* kShaders[kPassCount] = {
        "prev_surface_blur", "radial_blur", "camera_motion_blur", "copy_color",
        "tile_max_velocity_separable_1st_horizontal", "tile_max_velocity_separable_2nd_vertical",
        "tile_neighbour_max_velocity"};
    for (uint32_t i = 0; i < kPassCount; ++i) passes_[i] = MakePass(desc, kShaders[i]);
    const TargetSize size = SizeOf(kPostAntiAliasInputTarget);
    (void)MakeTexture(size.width, size.height, kFormatRgba8, &history_, &historyView_);
    (void)MakeTexture(size.width / 2, size.height / 2, kFormatRgba8, &half_, &halfView_);
}

void ScreenBlurJob::OnFinalize() {
    for (PostEffectDrawPass*& pass : passes_) ReleasePass(pass);
    ReleaseTexture(history_, historyView_);
    ReleaseTexture(half_, halfView_);
}

void ScreenBlurJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxScreenBlurParameter>(view).enable, CurrentViewMask::ForView(view.viewIndex));
    SetTarget(RenderTargetHandle(DisplayTargetOf(Fx<FxAntiAliasing>(view).aaType)));
}

ScreenBlurConstants ScreenBlurJob::CommonConstants(const RenderView& view, const FxScreenBlurParameter& p) const {
    ScreenBlurConstants k;
    float u = 0.5f;
    float v = 0.5f;
    if (p.focusType != FxScreenBlurParameter::FOCUSTYPE_CENTER) {
        // The focus point through the camera: the user's point, or the camera's look-at
        // point, which the view does not carry (the centre stands in for it).
        const uint32_t camera = view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0;
        const float* vm = view.frame.cameras[camera].view;
        const float* pm = view.frame.cameras[camera].projection;
        const float point[4] = {p.focusPosition.x, p.focusPosition.y, p.focusPosition.z, 1.0f};
        float viewed[4] = {};
        float clip[4] = {};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) viewed[c] += point[r] * vm[r * 4 + c];
        }
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) clip[c] += viewed[r] * pm[r * 4 + c];
        }
        if (p.focusType == FxScreenBlurParameter::FOCUSTYPE_USER_SETTING && clip[3] != 0.0f) {
            u = (clip[0] / clip[3] + 1.0f) * 0.5f;
            v = 0.5f - clip[1] / clip[3] * 0.5f;
        }
    }
    const TargetSize render = Table() != nullptr ? Table()->GetRenderSize() : TargetSize{};
    const TargetSize viewSize = ViewSizeOf(view);
    const float sx = ScreenBlurRatio(viewSize.width, render.width);
    const float sy = ScreenBlurRatio(viewSize.height, render.height);
    const float row0[4] = {u * sx, v * sy, 0.0f, p.focusRange};
    const float row1[4] = {p.blurPower, static_cast<float>(ClampRadialBlurTaps(p.sampleNum)), p.alphaSlope, 0.0f};
    std::copy(row0, row0 + 4, k.blurFactor[0]);
    std::copy(row1, row1 + 4, k.blurFactor[1]);
    const float screen0[4] = {static_cast<float>(render.width), static_cast<float>(render.height),
                              static_cast<float>(viewSize.width), static_cast<float>(viewSize.height)};
    std::copy(screen0, screen0 + 4, k.screenInfo[0]);
    k.screenInfo[1][0] = render.width != 0 ? (static_cast<float>(viewSize.width) - 0.5f) / static_cast<float>(render.width) : 0.0f;
    k.screenInfo[1][1] =
        render.height != 0 ? (static_cast<float>(viewSize.height) - 0.5f) / static_cast<float>(render.height) : 0.0f;
    const uint32_t camera = view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0;
    const float n = view.frame.cameras[camera].nearDistance;
    const float f = view.frame.cameras[camera].farDistance;
    const float viewParam[4] = {n * f, f, n, n - f};
    std::copy(viewParam, viewParam + 4, k.viewParam);
    return k;
}

void ScreenBlurJob::CopyInto(IRenderResource* target, uint32_t source) {
    PostEffectBindings bindings;
    AddTexture(bindings, ViewOf(source), &kPostLinearClamp);
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    (void)DrawIntoTexture(target, passes_[kCopy], bindings);
}

void ScreenBlurJob::ExecuteImpl(RenderView& view) {
    const FxScreenBlurParameter& p = Fx<FxScreenBlurParameter>(view);
    if (Context() == nullptr || Table() == nullptr || passes_[kCopy] == nullptr) return;
    const uint32_t display = DisplayTargetOf(Fx<FxAntiAliasing>(view).aaType);
    switch (p.blurType) {
        case FxScreenBlurParameter::BLURTYPE_PREV_SURFACE: RunPrevSurface(view, p, display); break;
        case FxScreenBlurParameter::BLURTYPE_RADIAL: RunRadial(view, p, display); break;
        case FxScreenBlurParameter::BLURTYPE_CAMERA: RunCamera(view, p, display); break;
        default: break;  // no other blur: nothing is drawn
    }
}

void ScreenBlurJob::RunPrevSurface(const RenderView& view, const FxScreenBlurParameter& p, uint32_t display) {
    if (history_ == nullptr || passes_[kPrevSurface] == nullptr) return;
    if (!historyValid_) {
        CopyInto(history_, display);
        historyValid_ = true;
    }
    const ScreenBlurConstants k = CommonConstants(view, p);
    PostEffectBindings bindings;
    bindings.constants = &k;
    bindings.constantBytes = sizeof(k);
    AddTexture(bindings, historyView_, &kPostLinearClamp);
    SetBlend(true, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
    (void)DrawInto(display, passes_[kPrevSurface], bindings);
    SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
    CopyInto(history_, display);
}

void ScreenBlurJob::RunRadial(const RenderView& view, const FxScreenBlurParameter& p, uint32_t display) {
    if (half_ == nullptr || passes_[kRadial] == nullptr) return;
    CopyInto(half_, display);
    const ScreenBlurConstants k = CommonConstants(view, p);
    PostEffectBindings bindings;
    bindings.constants = &k;
    bindings.constantBytes = sizeof(k);
    AddTexture(bindings, halfView_, &kPostLinearClamp);
    const TargetSize scissor = ScaledToTarget(view, SizeOf(kPostAntiAliasInputTarget));
    SetScissor(scissor.width, scissor.height);
    SetBlend(true, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
    (void)DrawInto(display, passes_[kRadial], bindings);
    Context()->SetScissorEnable(false);
}

void ScreenBlurJob::RunCamera(const RenderView& view, const FxScreenBlurParameter& p, uint32_t display) {
    // A paused clock keeps its last step, but nothing moves: nothing is blurred, as with a
    // frame time of zero.
    const bool paused =
        setup_.manager == nullptr || (setup_.manager->GetPauseFlags() & RenderManagerBase::kPauseClock) != 0;
    const float deltaTime = paused ? 0.0f : setup_.manager->GetDeltaTime();
    float scale = 0.0f;
    if (!ComputeMotionBlurScale(p.blurPower, deltaTime, &scale)) return;
    for (uint32_t i = kCamera; i <= kTileNeighbour; ++i) {
        if (passes_[i] == nullptr) return;
    }
    if (half_ == nullptr) return;
    CopyInto(half_, display);
    const TargetSize viewSize = ViewSizeOf(view);
    const TargetSize tiles = MotionBlurTiles(viewSize);
    ScreenBlurConstants k = CommonConstants(view, p);
    PostEffectBindings bindings;
    bindings.constants = &k;
    bindings.constantBytes = sizeof(k);
    const float horizontal[4] = {static_cast<float>(kTileEdge), scale, static_cast<float>(viewSize.width),
                                 static_cast<float>(viewSize.height)};
    std::copy(horizontal, horizontal + 4, k.param);
    AddTexture(bindings, nullptr, &kPostPointClamp);
    AddTexture(bindings, ViewOf(kVelocityTarget), &kPostPointClamp);
    (void)DrawInto(kTileColumnsTarget, passes_[kTileHorizontal], bindings);
    const float vertical[4] = {static_cast<float>(kTileEdge), 0.0f, static_cast<float>(tiles.width),
                               static_cast<float>(viewSize.height)};
    std::copy(vertical, vertical + 4, k.param);
    bindings.textures[1] = ViewOf(kTileColumnsTarget);
    (void)DrawInto(kTileMaxTarget, passes_[kTileVertical], bindings);
    const float neighbour[4] = {static_cast<float>(tiles.width), static_cast<float>(tiles.height), 0.0f, 0.0f};
    std::copy(neighbour, neighbour + 4, k.param);
    bindings.textures[1] = ViewOf(kTileMaxTarget);
    (void)DrawInto(kTileNeighbourTarget, passes_[kTileNeighbour], bindings);

    k.blurFactor[0][0] = p.alphaSlope;
    k.blurFactor[0][1] = k.blurFactor[0][2] = k.blurFactor[0][3] = 0.0f;
    k.blurFactor[1][0] = scale;
    k.blurFactor[1][1] = static_cast<float>(std::clamp(p.sampleNum, 1, 32));
    k.blurFactor[1][2] = 0.0f;
    k.switches[0] = p.singleDirectionOpt ? 1.0f : 0.0f;
    bindings.textureCount = 0;
    AddTexture(bindings, halfView_, &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kVelocityTarget), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kTileNeighbourTarget), &kPostPointClamp);
    SetBlend(true, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
    (void)DrawInto(display, passes_[kCamera], bindings);
}

}  // namespace rk::vadrel
