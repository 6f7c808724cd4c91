#pragma once
#include <array>

namespace rk::vadrel {

// The contrast controls of a colour-contrast parameter record.
struct ContrastCurveControls {
    float contrast = 0.5f;
    float dynamicRange = 4.0f;
    float crushShadows = 1.0f;
    float crushHilights = 0.18f;
};

// The three float4 constants of the contrast curve: a linear middle through (0.18, 0.18)
// with a toe below and a shoulder above that reaches 1 at the dynamic range's white point.
using ContrastCurveFactors = std::array<float, 12>;

void ComputeContrastCurve(const ContrastCurveControls& controls, ContrastCurveFactors* out);

}  // namespace rk::vadrel
