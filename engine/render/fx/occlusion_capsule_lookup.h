#pragma once
#include <cstdint>
#include <vector>

namespace rk::vadrel {

// The capsules' look-up volume: how much of a cone of directions a sphere hides, seen from
// the cone's apex. The capsule programs ask it for the share of the reflection's cone and of
// the light's cone that a capsule covers, rather than working the spherical geometry out per
// pixel.
//
// The volume is kSize texels along each axis; texel (i, j, k) holds the share for
//   x: the angle between the cone's axis and the sphere's centre, i / (kSize - 1) of pi;
//   y: the sphere's angular radius, j / (kSize - 1) of pi / 2;
//   z: the cone's half angle, k / (kSize - 1) of pi / 2.
// A program reads it with linear filtering at ((value / range) x (kSize - 1) + 0.5) / kSize.
class OcclusionCapsuleLookup {
public:
    static constexpr uint32_t kSize = 32;
    static constexpr uint8_t kFormat = 10;  // one 32-bit float channel
    static constexpr uint32_t kRowPitch = kSize * sizeof(float);

    // The share (0 to 1) of a cone of half angle `coneHalfAngle` that a sphere of angular
    // radius `sphereRadius` hides when its centre lies `separation` away from the cone's
    // axis (all in radians): the solid angle the two spherical caps share over the cone's.
    [[nodiscard]] static float ConeCover(float coneHalfAngle, float sphereRadius, float separation);
    // The volume's texels, x fastest, then y, then z.
    [[nodiscard]] static std::vector<float> MakeVolume();
};

}  // namespace rk::vadrel
