#include "engine/render/fx/gbuffer_encoding.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

constexpr float kGBufferFlagScale = 255.0f;
constexpr float kGBufferLightDigitBase = 10.0f;
constexpr int32_t kGBufferMaxCascades = 4;

float GBufferSignOf(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
float GBufferSaturate(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

uint32_t GBufferFlagsFromAlpha(float alpha) {
    // A small margin keeps an 8-bit value that reads back as n - epsilon on its own integer.
    const float scaled = GBufferSaturate(alpha) * kGBufferFlagScale + 0.001f;
    return static_cast<uint32_t>(scaled);
}

GBufferNormal DecodeGBufferNormal(float r, float g) {
    const float ex = 2.0f * r - 1.0f;
    const float ey = 2.0f * g - 1.0f;
    GBufferNormal n{ex, 1.0f - std::fabs(ex) - std::fabs(ey), ey};
    if (n.y < 0.0f) {
        n.x = (1.0f - std::fabs(ey)) * GBufferSignOf(ex);
        n.z = (1.0f - std::fabs(ex)) * GBufferSignOf(ey);
    }
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0f) {
        n.x /= length;
        n.y /= length;
        n.z /= length;
    }
    return n;
}

void EncodeGBufferNormal(const GBufferNormal& normal, float* r, float* g) {
    const float sum = std::fabs(normal.x) + std::fabs(normal.y) + std::fabs(normal.z);
    float ex = sum > 0.0f ? normal.x / sum : 0.0f;
    float ey = sum > 0.0f ? normal.z / sum : 0.0f;
    if (normal.y < 0.0f) {
        const float foldedX = (1.0f - std::fabs(ey)) * GBufferSignOf(ex);
        const float foldedY = (1.0f - std::fabs(ex)) * GBufferSignOf(ey);
        ex = foldedX;
        ey = foldedY;
    }
    *r = ex * 0.5f + 0.5f;
    *g = ey * 0.5f + 0.5f;
}

GBufferLightWord DecodeGBufferLightWord(float packed) {
    GBufferLightWord word;
    const float magnitude = std::fabs(packed);
    const float tens = std::trunc(magnitude / kGBufferLightDigitBase);
    word.lightFactor = magnitude - kGBufferLightDigitBase * tens;
    word.modelDigit = static_cast<int32_t>(tens);
    word.shadowReceiver = packed > 0.0f;
    return word;
}

float EncodeGBufferLightWord(const GBufferLightWord& word) {
    const float magnitude = static_cast<float>(word.modelDigit) * kGBufferLightDigitBase + word.lightFactor;
    return word.shadowReceiver ? magnitude : -magnitude;
}

bool ShadowCascadePick::Unshadowed(const ShadowCascadeValues& values) const {
    // A fractional count counts whole cascades; past the fourth slice there is nothing to read.
    const int32_t count = values.cascadeCount > 0.0f ? static_cast<int32_t>(std::min(values.cascadeCount, 4.0f)) : 0;
    return cascade >= count;
}

ShadowCascadePick PickShadowCascade(const ShadowCascadeValues& values, float eyeDepth) {
    ShadowCascadePick pick;
    for (float farDepth : values.farEyeDepth) {
        if (farDepth < eyeDepth) ++pick.cascade;
    }
    // No cascades: the index lands past every slice so nothing is read.
    if (values.cascadeCount <= 0.0f) pick.cascade += kGBufferMaxCascades;
    if (pick.Unshadowed(values)) return pick;
    const int32_t count = static_cast<int32_t>(std::min(values.cascadeCount, 4.0f));
    pick.next = std::min(pick.cascade + 1, count - 1);
    const float currentFar = values.farEyeDepth[pick.cascade];
    pick.blend = values.blendScale == 0.0f ? 0.0f
                                           : 1.0f - GBufferSaturate((currentFar - eyeDepth) * values.blendScale);
    const float lastFar = values.farEyeDepth[count - 1];
    pick.fade = GBufferSaturate((lastFar - eyeDepth) * values.fadeScale);
    return pick;
}

float BlendShadowFactor(const ShadowCascadeValues& values, const ShadowCascadePick& pick, float visibility,
                        float nextVisibility) {
    if (pick.Unshadowed(values)) return 1.0f;
    const float next = pick.next == pick.cascade ? 1.0f : nextVisibility;
    const float blended = visibility + (next - visibility) * pick.blend;
    return 1.0f + (blended - 1.0f) * pick.fade;
}

}  // namespace rk::vadrel
