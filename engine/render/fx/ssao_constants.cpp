#include "engine/render/fx/ssao_constants.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

constexpr float kSsaoFullTurn = 6.2831855f;
constexpr float kSsaoBiasScale = 0.001f;
constexpr float kSsaoRadiusScale = 0.0025f;

float SsaoTargetScale(FxSSAOParameter::RenderTargetSize size) {
    switch (size) {
    case FxSSAOParameter::RTSIZE_ONE_SECOND: return 0.5f;
    case FxSSAOParameter::RTSIZE_ONE_FORTH: return 0.25f;
    default: return 1.0f;
    }
}

float SsaoRatio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

SsaoPassChoice ChooseSsaoPass(const FxSSAOParameter& ssao) {
    SsaoPassChoice choice;
    switch (ssao.postType) {
    case FxSSAOParameter::SSAO:
        choice.drawn = true;
        return choice;
    case FxSSAOParameter::HBAO: choice.hbao = true; break;
    case FxSSAOParameter::HBAO_SSS:
        choice.hbao = true;
        choice.sss = true;
        break;
    case FxSSAOParameter::SSS: choice.sss = true; break;
    default: return choice;
    }
    choice.drawn = true;
    choice.horizonPass = true;
    choice.giMask = ssao.hbaoParam.hbaoGiMaskEnable;
    choice.sssGiMask = ssao.sssParam.sssGiMaskEnable;
    return choice;
}

uint32_t SsaoRayCount(const FxHBAO_Parameter& hbao) {
    return static_cast<uint32_t>(std::clamp<int32_t>(hbao.hbaoRaycount, 0, SsaoConstants::kMaxDirections));
}

SsaoConstants ComputeSsaoConstants(const FxSSAOParameter& ssao, TargetSize occlusionSize, TargetSize viewSize) {
    SsaoConstants k;
    const float scale = SsaoTargetScale(ssao.renderTargetSize);
    const float w = std::trunc(static_cast<float>(occlusionSize.width) / scale);
    const float h = std::trunc(static_cast<float>(occlusionSize.height) / scale);
    const float vw = static_cast<float>(viewSize.width);
    const float vh = static_cast<float>(viewSize.height);
    const float info[2][4] = {{w, h, SsaoRatio(vw, w), SsaoRatio(vh, h)}, {SsaoRatio(vw, vh), 0.0f, 0.0f, 0.0f}};
    std::copy(&info[0][0], &info[0][0] + 8, &k.screenInfo[0][0]);
    if (ssao.postType == FxSSAOParameter::SSAO) {
        const FxSSAO_Parameter& p = ssao.ssaoParam;
        const float fr = std::max(p.fadeoutRadius, 1.0f);
        const float factor[2][4] = {
            {p.power, p.bias * kSsaoBiasScale, SsaoRatio(1.0f, p.occlusionDistance), p.intensity},
            {p.radius * kSsaoRadiusScale, 1.0f / fr, (fr - p.fadeoutDistance) / fr, 0.0f}};
        std::copy(&factor[0][0], &factor[0][0] + 8, &k.factor[0][0]);
        return k;
    }
    const FxHBAO_Parameter& hbao = ssao.hbaoParam;
    const FxSSS_Parameter& sss = ssao.sssParam;
    // A count past the table's room would write past it and have the program read past it.
    const uint32_t rays = SsaoRayCount(hbao);
    const float step = rays != 0 ? kSsaoFullTurn / static_cast<float>(rays) : 0.0f;
    float angle = 0.0f;
    for (uint32_t i = 0; i < rays; ++i) {
        angle += step;
        k.sampleDirections[i][0] = std::cos(angle);
        k.sampleDirections[i][1] = -std::sin(angle);
    }
    const float factor[4][4] = {
        {hbao.hbaoPower, hbao.hbaoBias, hbao.hbaoFalloff, static_cast<float>(rays)},
        {hbao.hbaoSteps, hbao.hbaoRadius, hbao.hbaoGitter, sss.sssLimit},
        {sss.sssLightDistance, sss.sssRayLength, static_cast<float>(sss.sssRaycount), sss.sssBias},
        {sss.sssDepthMin, sss.sssIntensity, sss.sssDepthMax, sss.sssThickness}};
    std::copy(&factor[0][0], &factor[0][0] + 16, &k.factor[0][0]);
    return k;
}

}  // namespace rk::vadrel
