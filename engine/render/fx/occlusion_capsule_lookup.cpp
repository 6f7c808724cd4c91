#include "engine/render/fx/occlusion_capsule_lookup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rk::vadrel {
namespace {

constexpr double kPi = std::numbers::pi;
// Below this a cap has no area worth dividing by.
constexpr double kSmallestCap = 1e-9;

double CapArea(double halfAngle) { return 2.0 * kPi * (1.0 - std::cos(halfAngle)); }

double ClampedAcos(double value) { return std::acos(std::clamp(value, -1.0, 1.0)); }

// The area two caps of angular radii a and b share on the unit sphere when their centres
// are d apart, for caps that cross (|a - b| < d < a + b, neither a nor b above pi / 2).
double CrossingCapsArea(double a, double b, double d) {
    const double cosA = std::cos(a);
    const double cosB = std::cos(b);
    const double cosD = std::cos(d);
    const double sinA = std::sin(a);
    const double sinB = std::sin(b);
    const double sinD = std::sin(d);
    const double apex = ClampedAcos((cosD - cosA * cosB) / (sinA * sinB));
    const double sideA = ClampedAcos((cosB - cosD * cosA) / (sinD * sinA));
    const double sideB = ClampedAcos((cosA - cosD * cosB) / (sinD * sinB));
    return 2.0 * (kPi - apex - cosA * sideA - cosB * sideB);
}

}  // namespace

float OcclusionCapsuleLookup::ConeCover(float coneHalfAngle, float sphereRadius, float separation) {
    const double a = std::clamp(static_cast<double>(coneHalfAngle), 0.0, kPi / 2.0);
    const double b = std::clamp(static_cast<double>(sphereRadius), 0.0, kPi / 2.0);
    const double d = std::clamp(static_cast<double>(separation), 0.0, kPi);
    const double cone = CapArea(a);
    if (cone < kSmallestCap) return d <= b ? 1.0f : 0.0f;
    if (d >= a + b) return 0.0f;
    // One cap inside the other: the cone wholly hidden, or the sphere wholly inside it.
    if (d <= std::fabs(a - b)) return static_cast<float>(std::min(CapArea(std::min(a, b)) / cone, 1.0));
    return static_cast<float>(std::clamp(CrossingCapsArea(a, b, d) / cone, 0.0, 1.0));
}

std::vector<float> OcclusionCapsuleLookup::MakeVolume() {
    std::vector<float> texels(size_t{kSize} * kSize * kSize);
    const double last = kSize - 1;
    for (uint32_t k = 0; k < kSize; ++k) {
        const auto cone = static_cast<float>(k / last * kPi / 2.0);
        for (uint32_t j = 0; j < kSize; ++j) {
            const auto sphere = static_cast<float>(j / last * kPi / 2.0);
            for (uint32_t i = 0; i < kSize; ++i) {
                const auto separation = static_cast<float>(i / last * kPi);
                texels[(size_t{k} * kSize + j) * kSize + i] = ConeCover(cone, sphere, separation);
            }
        }
    }
    return texels;
}

}  // namespace rk::vadrel
