#include "src/util/atan_angle.h"

#include <cmath>

#include "src/util/float_math.h"

namespace {

constexpr int32_t kQuarter16 = 16384;
constexpr int32_t kEighth16 = 8192;
constexpr float kQuarter256 = 64.0f;
constexpr float kHalf256 = 128.0f;

// The ratio is the smaller magnitude over the larger, so it lies in [0, 1].
uint16_t TableAngle16(float ratio) {
    const auto index = static_cast<uint32_t>(ratio * 128.0f);
    return ATAN_ANGLE16_TABLE[index < kAtanAngle16Entries ? index : kAtanAngle16Entries - 1];
}

float SegmentAngle(float ratio) {
    const float x = ratio * 32.0f;
    auto index = static_cast<uint16_t>(x);
    if (index >= kAtanSegmentEntries) index = kAtanSegmentEntries - 1;
    const AtanSegment& segment = ATAN_SEGMENT_TABLE[index];
    return segment.base + (x - static_cast<float>(index)) * segment.slope;
}

uint16_t Wrap16(int32_t angle) { return static_cast<uint16_t>(angle & 0xFFFF); }

}  // namespace

uint16_t Atan2Angle16(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return 0;
    if (a == 0.0f) return b >= 0.0f ? 0 : 2 * kQuarter16;
    if (b == 0.0f) return a > 0.0f ? kQuarter16 : 3 * kQuarter16;
    const float absA = std::fabs(a);
    const float absB = std::fabs(b);
    if (absA == absB) {
        if (a > 0.0f) return b > 0.0f ? kEighth16 : 3 * kEighth16;
        return b < 0.0f ? 5 * kEighth16 : 7 * kEighth16;
    }
    const bool aSmaller = absA < absB;
    const float ratio = aSmaller ? DivideFloat(absA, absB) : DivideFloat(absB, absA);
    if (std::isnan(ratio)) return 0;
    const int32_t t = TableAngle16(ratio);
    if (a > 0.0f && b > 0.0f) return Wrap16(aSmaller ? t : kQuarter16 - t);
    if (a > 0.0f) return Wrap16(aSmaller ? 2 * kQuarter16 - t : kQuarter16 + t);
    if (b < 0.0f) return Wrap16(aSmaller ? 2 * kQuarter16 + t : 3 * kQuarter16 - t);
    return Wrap16(aSmaller ? 4 * kQuarter16 - t : 3 * kQuarter16 + t);
}

namespace {

// The angle in 1/256 turn by the octant table; `signedHalf` picks the (-128, 128] range of
// FastAtan2 over the 0..256 range of Atan2Angle256 for the lower half-plane.
float SegmentAtan2(float a, float b, bool signedHalf) {
    if (a == 0.0f && b == 0.0f) return 0.0f;
    const float lowerBase = signedHalf ? 0.0f : 2.0f * kHalf256;
    if (a >= 0.0f) {
        if (b >= 0.0f) return b >= a ? SegmentAngle(DivideFloat(a, b)) : kQuarter256 - SegmentAngle(DivideFloat(b, a));
        if (-b < a) return kQuarter256 + SegmentAngle(DivideFloat(-b, a));
        return kHalf256 - SegmentAngle(DivideFloat(a, -b));
    }
    if (b < 0.0f) {
        if (b <= a) return lowerBase - kHalf256 + SegmentAngle(DivideFloat(a, b));
        return lowerBase - kQuarter256 - SegmentAngle(DivideFloat(b, a));
    }
    if (b < -a) return lowerBase - kQuarter256 + SegmentAngle(DivideFloat(b, -a));
    return lowerBase - SegmentAngle(DivideFloat(-a, b));
}

}  // namespace

float FastAtan2(float a, float b) { return SegmentAtan2(a, b, true); }

int32_t Atan2Angle256(float a, float b) { return static_cast<int32_t>(SegmentAtan2(a, b, false) * 256.0f); }
