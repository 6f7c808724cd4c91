#include "engine/render/fx/contrast_curve.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

constexpr float kMiddleGrey = 0.18f;
constexpr float kToeLow = 0.0225f;
constexpr float kToeHigh = 0.16875f;
constexpr float kShoulderFloor = 0.03125f;
constexpr float kShoulderSpan = 0.82f;

}  // namespace

void ComputeContrastCurve(const ContrastCurveControls& controls, ContrastCurveFactors* out) {
    const float slope = std::clamp(controls.contrast, 0.0f, 1.0f) + 1.0f;
    const float white = std::exp2(std::clamp(controls.dynamicRange, 1.0f, 4.0f));
    const float shadows = std::clamp(controls.crushShadows, 0.0f, 1.0f);
    const float hilights = std::clamp(controls.crushHilights, 0.0f, 1.0f);

    const float toe = std::clamp((1.0f - shadows) * kMiddleGrey, kToeLow, kToeHigh);
    const float offset = kMiddleGrey - kMiddleGrey * slope;
    const float shoulderX =
        (1.0f - std::max(1.0f - hilights, kShoulderFloor) * kShoulderSpan) / slope - offset / slope;
    float toeX = toe / slope - offset / slope;
    const float shoulderY = slope * shoulderX + offset;
    const float toeY = slope * toeX + offset;

    const float shoulderQ = ((white - shoulderX) * slope - (1.0f - shoulderY)) / ((white - shoulderX) * slope);
    const float shoulderP = (1.0f - shoulderY) / shoulderQ;

    const float toeE = (slope * toeX - toeY) / (slope * toeX);
    float t0 = 0.0f;
    float t1 = 1.0f;
    float t2 = 0.0f;
    if (toeE != 0.0f) {
        t0 = -toeY / toeE;
        t1 = toeY / (toeE * slope);
        t2 = toeY - slope * toeX;
    } else {
        toeX = 0.0f;
    }

    *out = {t0,
            t2,
            slope,
            0.0f,
            toeX,
            t1,
            shoulderX,
            (1.0f - shoulderY) / (shoulderQ * slope) - shoulderX,
            shoulderP,
            -shoulderP * shoulderX,
            0.0f,
            0.0f};
}

}  // namespace rk::vadrel
