// The capsules' look-up volume: the share of a cone a sphere hides, in closed form, against
// a brute-force count over the cone's directions, and the volume's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/fx/occlusion_capsule_lookup.h"

namespace {

using rk::vadrel::OcclusionCapsuleLookup;

constexpr double kPi = std::numbers::pi;

// The share of the cone's solid angle whose directions lie within `sphere` of a centre
// `separation` from the axis, summed over a fine grid of the cone's polar angles.
double CountedCover(double cone, double sphere, double separation) {
    constexpr int kRings = 400;
    constexpr int kSpokes = 800;
    const double centre[3] = {std::sin(separation), 0.0, std::cos(separation)};
    const double inside = std::cos(sphere);
    double hidden = 0.0;
    double total = 0.0;
    for (int r = 0; r < kRings; ++r) {
        const double theta = (r + 0.5) / kRings * cone;
        const double weight = std::sin(theta);
        for (int s = 0; s < kSpokes; ++s) {
            const double phi = (s + 0.5) / kSpokes * 2.0 * kPi;
            const double d[3] = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            total += weight;
            if (d[0] * centre[0] + d[1] * centre[1] + d[2] * centre[2] >= inside) hidden += weight;
        }
    }
    return hidden / total;
}

TEST(OcclusionCapsuleLookup, ConeCoverIsTheSharedSolidAngleOverTheCones) {
    struct Case {
        const char* name;
        double cone, sphere, separation;
    };
    const Case cases[] = {
        {"a small sphere on the axis", 0.6, 0.2, 0.0},
        {"a sphere over the whole cone", 0.3, 0.9, 0.2},
        {"crossing, centre inside the cone", 0.5, 0.3, 0.4},
        {"crossing, centre outside the cone", 0.4, 0.3, 0.6},
        {"crossing wide caps", 1.4, 1.2, 1.5},
        {"a narrow cone at the sphere's rim", 0.1, 0.7, 0.75},
        {"apart", 0.3, 0.2, 0.6},
        {"opposite", 1.5, 1.5, kPi},
    };
    for (const Case& c : cases) {
        const double expected = CountedCover(c.cone, c.sphere, c.separation);
        EXPECT_NEAR(OcclusionCapsuleLookup::ConeCover(static_cast<float>(c.cone), static_cast<float>(c.sphere),
                                                      static_cast<float>(c.separation)),
                    expected, 0.01)
            << c.name;
    }
}

TEST(OcclusionCapsuleLookup, ConeCoverAtTheLimits) {
    // A cone of no width is hidden all or not at all.
    EXPECT_EQ(OcclusionCapsuleLookup::ConeCover(0.0f, 0.3f, 0.2f), 1.0f);
    EXPECT_EQ(OcclusionCapsuleLookup::ConeCover(0.0f, 0.3f, 0.4f), 0.0f);
    // A sphere of no size hides nothing.
    EXPECT_EQ(OcclusionCapsuleLookup::ConeCover(0.5f, 0.0f, 0.0f), 0.0f);
    // Angles past their ranges count as their ends.
    EXPECT_EQ(OcclusionCapsuleLookup::ConeCover(0.5f, 0.3f, -1.0f),
              OcclusionCapsuleLookup::ConeCover(0.5f, 0.3f, 0.0f));
    EXPECT_EQ(OcclusionCapsuleLookup::ConeCover(3.0f, 3.0f, 0.0f), 1.0f);
    // Moving the sphere off the axis never hides more.
    float last = 1.0f;
    for (int i = 0; i <= 40; ++i) {
        const float cover = OcclusionCapsuleLookup::ConeCover(0.7f, 0.5f, static_cast<float>(i) * 0.05f);
        EXPECT_LE(cover, last + 1e-6f) << i;
        EXPECT_GE(cover, 0.0f);
        last = cover;
    }
    EXPECT_EQ(last, 0.0f);
}

TEST(OcclusionCapsuleLookup, VolumeHoldsTheCoverAtItsGridPoints) {
    constexpr uint32_t n = OcclusionCapsuleLookup::kSize;
    const std::vector<float> volume = OcclusionCapsuleLookup::MakeVolume();
    ASSERT_EQ(volume.size(), size_t{n} * n * n);
    const auto at = [&](uint32_t i, uint32_t j, uint32_t k) { return volume[(size_t{k} * n + j) * n + i]; };
    const auto angle = [&](uint32_t index, double range) { return static_cast<float>(index / double(n - 1) * range); };
    struct Texel {
        uint32_t i, j, k;  // separation, sphere, cone
    };
    for (const Texel t : {Texel{0, 5, 20}, Texel{7, 12, 3}, Texel{11, 9, 9}, Texel{4, 30, 31}, Texel{20, 10, 10}}) {
        EXPECT_FLOAT_EQ(at(t.i, t.j, t.k),
                        OcclusionCapsuleLookup::ConeCover(angle(t.k, kPi / 2), angle(t.j, kPi / 2), angle(t.i, kPi)))
            << t.i << ", " << t.j << ", " << t.k;
    }
    for (uint32_t k = 0; k < n; ++k) {
        EXPECT_FLOAT_EQ(at(0, n - 1, k), 1.0f) << "a half-sphere on the axis hides any cone, " << k;
        EXPECT_FLOAT_EQ(at(n - 1, n - 1, k), 0.0f) << "one behind hides none, " << k;
    }
}

}  // namespace
