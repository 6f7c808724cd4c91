#include "engine/core/math/sin_cos.h"

#include <cmath>

namespace qel::math {

void SinCos(float angle, float* sine, float* cosine) {
    const float turns = angle * 0.15915494f + (angle < 0.0f ? -0.5f : 0.5f);
    const float whole = std::trunc(turns);  // also safe for huge and non-finite angles
    float y = angle - whole * 6.2831855f;
    float sign = 1.0f;
    if (y > 1.5707964f) {
        y = 3.1415927f - y;
        sign = -1.0f;
    } else if (y < -1.5707964f) {
        y = -3.1415927f - y;
        sign = -1.0f;
    }
    const float z = y * y;
    *sine = y * (1.0f + z * (-0.16666667f + z * (0.008333331f +
                 z * (-0.00019840874f + z * (2.7525562e-06f - z * 2.3889859e-08f)))));
    *cosine = sign * (1.0f + z * (-0.5f + z * (0.041666638f +
                      z * (-0.0013888378f + z * (2.4760495e-05f - z * 2.6051615e-07f)))));
}

}  // namespace qel::math
