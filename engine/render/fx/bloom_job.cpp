#include "engine/render/fx/bloom_job.h"

#include <algorithm>
#include <cmath>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/combine_job.h"
#include "engine/render/vadrel/frame/gaussian_blur.h"
#include "engine/render/vadrel/frame/view_renderer.h"

namespace rk::vadrel {
namespace {

constexpr float kBloomTwoPi = 6.2831855f;
constexpr float kBloomAtanEighthPi = 0.37419662f;
constexpr float kBloomTapReach = 0.9f;
constexpr uint32_t kBloomTaps = 8;
constexpr uint32_t kBloomSmallestKernel = 2;
constexpr uint32_t kBloomLargestKernel = 9;

struct BloomConstants {
    float bloomFactor[4] = {};
    float ghostFactor[4] = {};
    float screenInfo[4] = {};
    float viewportInfo[4] = {};
    float mulColor[4] = {};
    float mergeCount[4] = {};
    float blurOffsets[8][4] = {};
    float blurWeights[8][4] = {};
    float weights[8][4] = {};
};
static_assert(sizeof(BloomConstants) == 480);

struct StarRow {
    int32_t lines;
    int32_t passes;
    float sampleLength;
    float attenuation;
    float inclination;
};
// Stars 0 to 5; star 6 (the sunny cross) alternates its fall-off and is built in code.
constexpr StarRow kStarRows[6] = {
    {0, 0, 0.0f, 0.0f, 0.0f},   {4, 3, 0.2f, 0.85f, 0.0f}, {4, 3, 0.2f, 0.95f, 0.0f},
    {6, 3, 0.05f, 0.96f, 0.34906587f}, {2, 3, 1.0f, 0.96f, 0.0f}, {2, 3, 0.3f, 0.96f, 0.0f},
};

struct GlareRow {
    float glare;
    float ghost;
    float star;
    uint32_t starIndex;
    float inclination;
    float aberration;
};
constexpr GlareRow kGlareRows[FxBloomParameter::GLARE_COUNT] = {
    {0.0f, 0.0f, 0.0f, 0, 0.0f, 0.5f},        {1.5f, 1.0f, 1.0f, 1, 0.0f, 0.5f},
    {1.5f, 0.0f, 0.0f, 0, 0.0f, 0.5f},        {1.25f, 1.5f, 2.0f, 1, 0.0f, 0.5f},
    {1.0f, 1.7f, 1.5f, 2, 0.43633232f, 0.5f}, {1.0f, 1.7f, 1.8f, 2, 1.2217305f, 1.5f},
    {1.0f, 1.7f, 1.5f, 3, 0.17453292f, 0.5f}, {1.0f, 1.7f, 1.8f, 3, 0.6981317f, 1.5f},
    {1.0f, 1.7f, 1.5f, 6, 0.0f, 0.5f},        {1.0f, 1.7f, 1.8f, 6, 0.7853982f, 1.5f},
    {1.0f, 1.5f, 1.0f, 4, 1.5707964f, 0.5f},  {1.0f, 1.5f, 1.0f, 4, 0.0f, 0.5f},
    {1.0f, 1.5f, 1.0f, 5, 1.5707964f, 0.5f},
};

constexpr float kAberrationColors[8][4] = {
    {0.5f, 0.5f, 0.5f, 0.0f}, {0.8f, 0.3f, 0.3f, 0.0f}, {1.0f, 0.2f, 0.2f, 0.0f}, {0.5f, 0.2f, 0.6f, 0.0f},
    {0.2f, 0.2f, 1.0f, 0.0f}, {0.2f, 0.3f, 0.7f, 0.0f}, {0.2f, 0.6f, 0.2f, 0.0f}, {0.3f, 0.5f, 0.3f, 0.0f},
};
constexpr float kStarWhite[4] = {0.63f, 0.63f, 0.63f, 0.0f};

float BloomLerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

StarDef GetStarDef(uint32_t index) {
    StarDef star;
    if (index >= kStarDefCount) return star;
    if (index == kStarDefCount - 1) {
        star.lineCount = 8;
        for (uint32_t i = 0; i < 8; ++i) {
            star.lines[i] = {3, 1.0f, i % 2 == 0 ? 0.95f : 0.88f, static_cast<float>(i) * kBloomTwoPi / 8.0f};
        }
        return star;
    }
    const StarRow& row = kStarRows[index];
    star.lineCount = row.lines;
    star.inclination = row.inclination;
    for (int32_t i = 0; i < row.lines; ++i) {
        star.lines[i] = {row.passes, row.sampleLength, row.attenuation,
                         static_cast<float>(i) * kBloomTwoPi / static_cast<float>(row.lines)};
    }
    return star;
}

int32_t SanitizeGlareType(int32_t glareType) {
    return glareType >= 0 && glareType < FxBloomParameter::GLARE_COUNT ? glareType : FxBloomParameter::GLARE_DISABLE;
}

GlareDef GetGlareDef(int32_t glareType) {
    const GlareRow& row = kGlareRows[SanitizeGlareType(glareType)];
    GlareDef glare;
    glare.glareLuminance = row.glare;
    glare.ghostLuminance = row.ghost;
    glare.starLuminance = row.star;
    glare.starInclination = row.inclination;
    glare.chromaticAberration = row.aberration;
    glare.star = GetStarDef(row.starIndex);
    return glare;
}

void ComputeStarTapColors(float chromaticAberration, float out[3][8][4]) {
    for (uint32_t p = 0; p < 3; ++p) {
        const float ratio = static_cast<float>(p + 1) * 0.33333334f;
        for (uint32_t s = 0; s < kBloomTaps; ++s) {
            for (uint32_t c = 0; c < 4; ++c) {
                const float towardsWhite = BloomLerp(kAberrationColors[s][c], kStarWhite[c], ratio);
                out[p][s][c] = BloomLerp(kStarWhite[c], towardsWhite, chromaticAberration);
            }
        }
    }
}

StarPassTaps ComputeStarPassTaps(const float colors[3][8][4], int32_t passes, int32_t p, const float step[2],
                                 float attenuation, float attnPowScale, float sampleRadiusScale) {
    StarPassTaps taps;
    const int32_t row = std::clamp(passes - 1 - p, 0, 2);
    for (uint32_t i = 0; i < kBloomTaps; ++i) {
        const float fi = static_cast<float>(i);
        const float offsetX = fi * step[0] * sampleRadiusScale;
        const float offsetY = fi * step[1] * sampleRadiusScale;
        if (std::fabs(offsetX) >= kBloomTapReach || std::fabs(offsetY) >= kBloomTapReach) continue;
        const float fall = std::pow(attenuation, attnPowScale * fi) * static_cast<float>(p + 1) * 0.5f;
        taps.offsets[i][0] = offsetX;
        taps.offsets[i][1] = offsetY;
        for (uint32_t c = 0; c < 4; ++c) taps.weights[i][c] = colors[row][i][c] * fall;
    }
    return taps;
}

uint32_t BloomJob::KernelOfQuality(int32_t blurQuality) {
    return static_cast<uint32_t>(std::clamp<int32_t>(blurQuality, kBloomSmallestKernel, kBloomLargestKernel));
}

BloomJob::BloomJob() : glare_(GetGlareDef(0)) { SetTarget(RenderTargetHandle(kBloomTarget)); }

BloomJob::~BloomJob() {
    BloomJob::OnFinalize();
}

void BloomJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    bright_ = MakePass(desc, "bloom_ps");
    ghost_ = MakePass(desc, "ghost_ps");
    starFilter_ = MakePass(desc, "star_filter");
    starMerge_ = MakePass(desc, "star_combine");
    if (desc.renderBuffers != nullptr && desc.device != nullptr) {
        blur_ = new GaussianBlur(desc.renderBuffers);
        blur_->AddRef();
        if (!blur_->Initialize(desc.device, kBrightTarget, kBloomTarget, kBlurTempTarget)) {
            blur_->Release();
            blur_ = nullptr;
        } else {
            blur_->SetWeightedAlpha(false);
        }
    }
    glareChanged_ = true;
}

void BloomJob::OnFinalize() {
    ReleasePass(bright_);
    ReleasePass(ghost_);
    ReleasePass(starFilter_);
    ReleasePass(starMerge_);
    if (blur_ != nullptr) blur_->Release();
    blur_ = nullptr;
}

void BloomJob::BeginFrame(RenderView& view) {
    const FxBloomParameter& bloom = Fx<FxBloomParameter>(view);
    SetEnabledForCurrentView(IsBloomDrawn(bloom), CurrentViewMask::ForView(view.viewIndex));
    const int32_t type = SanitizeGlareType(bloom.glareType);
    if (type == glareType_) {
        glareChanged_ = false;
        return;
    }
    glareType_ = type;
    glare_ = GetGlareDef(type);
    glareChanged_ = true;
}

void BloomJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || bright_ == nullptr) return;
    const FxBloomParameter& bloom = Fx<FxBloomParameter>(view);
    const float range = ComputeBloomRangeFactor(bloom);
    if (range == 0.0f) return;
    const TargetSize bright = SizeOf(kBrightTarget);
    const TargetSize scissor = ScaledToTarget(view, bright);
    SetScissor(scissor.width, scissor.height);
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);

    BloomConstants constants;
    constants.bloomFactor[0] = bloom.bloomThreshold;
    constants.bloomFactor[1] = range;
    constants.bloomFactor[2] = bloom.thresholdType == FxBloomParameter::THRESHOLD_TYPE_LUMINANCE ? 1.0f : 0.0f;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, ViewOf(kSourceTarget), &kPostLinearClamp);
    (void)DrawInto(kBrightTarget, bright_, bindings);

    const uint32_t kernel = KernelOfQuality(bloom.blurQuality);
    if (blur_ != nullptr) (void)blur_->BlurWithKernelIds(kernel, kBrightTarget, kBloomTarget, kBlurTempTarget);

    if (bloom.ghostCount != 0 && ghost_ != nullptr) {
        const TargetSize render = table->GetRenderSize();
        const TargetSize viewSize = ViewSizeOf(view);
        constants.ghostFactor[0] = static_cast<float>(bloom.ghostCount);
        constants.ghostFactor[1] = glare_.ghostLuminance * bloom.ghostScale;
        constants.ghostFactor[2] = bloom.haloScale;
        constants.screenInfo[2] = render.width != 0 ? 1.0f / static_cast<float>(render.width) : 0.0f;
        constants.screenInfo[3] = render.height != 0 ? 1.0f / static_cast<float>(render.height) : 0.0f;
        constants.viewportInfo[0] = static_cast<float>(viewSize.width);
        constants.viewportInfo[1] = static_cast<float>(viewSize.height);
        bindings.textureCount = 0;
        AddTexture(bindings, ViewOf(kBloomTarget), &kPostLinearClamp);
        (void)DrawInto(kGhostTarget, ghost_, bindings);
    }
    if (blur_ != nullptr) (void)blur_->BlurWithKernelIds(kernel, kBrightTarget, kStarSourceTarget, kStarTarget);
    RenderStar(bloom);
    context->SetScissorEnable(false);
}

void BloomJob::RenderStar(const FxBloomParameter& bloom) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    context->SetMarker("RenderStar");
    if (glareChanged_ || glareType_ != 0) {
        const float zero[4] = {};
        table->ClearTarget(RenderTargetHandle(kStarTarget), zero);
    }
    if (!(glare_.glareLuminance > 0.0f && glare_.starLuminance > 0.0f) || starFilter_ == nullptr ||
        starMerge_ == nullptr) {
        return;
    }
    float colors[3][8][4];
    ComputeStarTapColors(glare_.chromaticAberration, colors);
    const TargetSize source = SizeOf(kStarSourceTarget);
    const TargetSize merged = SizeOf(kStarTarget);
    if (source.width == 0 || source.height == 0) return;
    const bool anamorphic = glareType_ == FxBloomParameter::GLARE_CINECAM_ANAMORPHIC;
    const float radOffset = glare_.starInclination + glare_.star.inclination;
    BloomConstants constants;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    const int32_t lines = std::min<int32_t>(glare_.star.lineCount, StarDef::kMaxLines);
    for (uint32_t run = 0; run < (anamorphic ? 2u : 1u); ++run) {
        const uint32_t runSource = run == 0 ? kStarSourceTarget : kBlurTempTarget;
        for (int32_t d = 0; d < lines; ++d) {
            const StarLine& line = glare_.star.lines[d];
            const float rad = radOffset + line.inclination;
            float step[2] = {std::sin(rad) / static_cast<float>(source.width) * line.sampleLength,
                             std::cos(rad) / static_cast<float>(source.height) * line.sampleLength};
            float w19 = static_cast<float>(merged.width);
            float h19 = static_cast<float>(merged.height);
            if (anamorphic) {
                w19 *= 0.5f;
                h19 *= 0.5f;
                step[1] = 0.0f;
            }
            float attnPowScale = (kBloomAtanEighthPi + 0.1f) * (w19 + h19) /
                                 static_cast<float>(source.width + source.height) * 1.2f;
            uint32_t input = runSource;
            const int32_t passes = std::clamp(line.passCount, 0, 3);
            for (int32_t p = 0; p < passes; ++p) {
                const uint32_t output =
                    p == passes - 1 ? kStarLineTarget + static_cast<uint32_t>(d) : kStarPingTarget + static_cast<uint32_t>(p % 2);
                const StarPassTaps taps =
                    ComputeStarPassTaps(colors, passes, p, step, line.attenuation, attnPowScale, bloom.sampleRadiusScale);
                std::copy(&taps.offsets[0][0], &taps.offsets[0][0] + 32, &constants.blurOffsets[0][0]);
                std::copy(&taps.weights[0][0], &taps.weights[0][0] + 32, &constants.blurWeights[0][0]);
                const float mul[4] = {1.0f, 1.0f, anamorphic ? 1.5f : 1.0f, 1.0f};
                std::copy(mul, mul + 4, constants.mulColor);
                const float zero[4] = {};
                table->ClearTarget(RenderTargetHandle(output), zero);
                bindings.textureCount = 0;
                AddTexture(bindings, ViewOf(input), &kPostLinearClamp);
                (void)DrawInto(output, starFilter_, bindings);
                input = output;
                step[0] *= 8.0f;
                step[1] *= 8.0f;
                attnPowScale *= 8.0f;
            }
        }
    }
    const float weight = lines > 0 ? 1.0f / static_cast<float>(lines) : 0.0f;
    for (auto& w : constants.weights) std::fill(w, w + 4, weight);
    constants.mergeCount[0] = static_cast<float>(lines);
    bindings.textureCount = 0;
    for (uint32_t i = 0; i < StarDef::kMaxLines; ++i) AddTexture(bindings, ViewOf(kStarLineTarget + i), &kPostLinearClamp);
    (void)DrawInto(kStarTarget, starMerge_, bindings);
}

}  // namespace rk::vadrel
