#pragma once

namespace qel::math {

// Sine and cosine from fixed polynomials (no library call), so that every machine computes
// the same bits. The angle is reduced by the nearest multiple of 2*pi and folded into
// [-pi/2, pi/2]; the cosine's sign is flipped when the angle was folded.
void SinCos(float angle, float* sine, float* cosine);

}  // namespace qel::math
