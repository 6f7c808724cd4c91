#include "engine/render/fx/smaa_lookup_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rk::vadrel {
namespace {

using Weights = SMAALookupTables::Weights;

struct SmaaPoint {
    float x;
    float y;
};

// The sub-pixel offsets of the seven bands: across the edge for the orthogonal cells, along
// both axes for the diagonal ones (only the first five bands have diagonal offsets).
constexpr float kSmaaOrthoOffsets[SMAALookupTables::kAreaBands] = {0.0f,    -0.25f, 0.25f, -0.125f,
                                                                   0.125f, -0.375f, 0.375f};
constexpr uint32_t kSmaaDiagOffsetCount = 5;
constexpr SmaaPoint kSmaaDiagOffsets[kSmaaDiagOffsetCount] = {
    {0.0f, 0.0f}, {0.25f, -0.25f}, {-0.25f, 0.25f}, {0.125f, -0.125f}, {-0.125f, 0.125f}};

// Short U-shaped edges get more than their area so that small features still soften; the
// extra fades out by this length.
constexpr float kSmaaSmoothLength = 32.0f;
constexpr float kSmaaFlatEpsilon = 1e-4f;

Weights SmaaAdd(Weights a, Weights b) { return {a.nearSide + b.nearSide, a.farSide + b.farSide}; }
Weights SmaaHalf(Weights a) { return {a.nearSide * 0.5f, a.farSide * 0.5f}; }

// The area between the line p1 -> p2 and the edge (y = 0) over the pixel x .. x + 1: what lies
// below the edge is the near-side pixel's share, what lies above the far-side pixel's.
Weights SmaaOrthoPixelArea(SmaaPoint p1, SmaaPoint p2, float x) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    const float x1 = x;
    const float x2 = x + 1.0f;
    const bool inside = (x1 >= p1.x && x1 < p2.x) || (x2 > p1.x && x2 <= p2.x);
    if (!inside || dx == 0.0f) return {};
    const float y1 = p1.y + dy * (x1 - p1.x) / dx;
    const float y2 = p1.y + dy * (x2 - p1.x) / dx;
    const bool oneSide = std::signbit(y1) == std::signbit(y2) || std::fabs(y1) < kSmaaFlatEpsilon ||
                         std::fabs(y2) < kSmaaFlatEpsilon;
    if (oneSide) {
        const float a = (y1 + y2) * 0.5f;
        return a < 0.0f ? Weights{-a, 0.0f} : Weights{0.0f, a};
    }
    // The line crosses the edge inside the pixel: a triangle on each side.
    const float crossing = p1.x - p1.y * dx / dy;
    const float t = crossing - x1;
    const float first = std::fabs(y1) * t * 0.5f;
    const float second = std::fabs(y2) * (1.0f - t) * 0.5f;
    return y1 < 0.0f ? Weights{first, second} : Weights{second, first};
}

Weights SmaaSmoothArea(float d, Weights a1, Weights a2) {
    const float p = std::clamp(d / kSmaaSmoothLength, 0.0f, 1.0f);
    auto smooth = [p](float a) {
        const float boosted = std::sqrt(a * 2.0f) * 0.5f;
        return boosted + (a - boosted) * p;
    };
    return {smooth(a1.nearSide) + smooth(a2.nearSide), smooth(a1.farSide) + smooth(a2.farSide)};
}

// The sixteen shapes an orthogonal edge takes with its crossing edges: bit 0 one going down at
// the left end, bit 1 down at the right end, bit 2 up at the left end, bit 3 up at the right.
Weights SmaaOrthoPattern(uint32_t pattern, float left, float right, float offset) {
    const float d = left + right + 1.0f;
    const float up = 0.5f + offset;
    const float down = -0.5f + offset;
    const SmaaPoint middle{d * 0.5f, 0.0f};
    auto area = [left](SmaaPoint a, SmaaPoint b) { return SmaaOrthoPixelArea(a, b, left); };
    // An L shape bends only on its crossing side, so it meets the unfiltered straight edge.
    switch (pattern) {
    case 1:
        return left <= right ? area({0.0f, down}, middle) : Weights{};
    case 2:
        return left >= right ? area(middle, {d, down}) : Weights{};
    case 3:
        return SmaaSmoothArea(d, area({0.0f, down}, middle), area(middle, {d, down}));
    case 4:
        return left <= right ? area({0.0f, up}, middle) : Weights{};
    case 6:
    case 9: {
        // A Z shape: one slope from end to end, or with a sub-pixel offset the mean of that
        // slope and the two half slopes through the middle.
        const SmaaPoint start{0.0f, pattern == 6 ? up : down};
        const SmaaPoint end{d, pattern == 6 ? down : up};
        if (offset == 0.0f) return area(start, end);
        const Weights halves = SmaaAdd(area(start, middle), area(middle, end));
        return SmaaHalf(SmaaAdd(area(start, end), halves));
    }
    case 7:
    case 14:
        // Three crossing edges soften as the Z that two of them make: up at the left end and
        // down at the right (7, 14), or down at the left and up at the right (11, 13).
        return area({0.0f, up}, {d, down});
    case 8:
        return left >= right ? area(middle, {d, up}) : Weights{};
    case 11:
    case 13:
        return area({0.0f, down}, {d, up});
    case 12:
        return SmaaSmoothArea(d, area({0.0f, up}, middle), area(middle, {d, up}));
    default:
        // No crossing edge, a crossing edge through both sides of one end, or both ends
        // crossing on the same side: nothing to soften.
        return {};
    }
}

// The part of the square [x0, x0 + 1] x [y0, y0 + 1] where the line through a and b has
// `sign` × cross(b - a, p - a) > 0.
float SmaaSquareSideArea(SmaaPoint a, SmaaPoint b, float x0, float y0, float sign) {
    auto side = [&](SmaaPoint p) { return sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)); };
    const std::array<SmaaPoint, 4> square = {{{x0, y0}, {x0 + 1.0f, y0}, {x0 + 1.0f, y0 + 1.0f}, {x0, y0 + 1.0f}}};
    std::array<SmaaPoint, 8> kept{};
    size_t count = 0;
    for (size_t i = 0; i < square.size(); ++i) {
        const SmaaPoint p = square[i];
        const SmaaPoint q = square[(i + 1) % square.size()];
        const float sp = side(p);
        const float sq = side(q);
        if (sp > 0.0f) kept[count++] = p;
        if ((sp > 0.0f) != (sq > 0.0f) && sp != sq) {
            const float t = sp / (sp - sq);
            kept[count++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        }
    }
    float twice = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const SmaaPoint p = kept[i];
        const SmaaPoint q = kept[(i + 1) % count];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Where a diagonal line's end lies, by the end's crossing code: at the end of the upright edge
// that goes on past it, at the corner where a flat edge goes on, between the two otherwise.
SmaaPoint SmaaDiagEnd(uint32_t code, SmaaPoint upright, SmaaPoint flat) {
    if (code == 1) return upright;
    if (code == 2) return flat;
    return {(upright.x + flat.x) * 0.5f, (upright.y + flat.y) * 0.5f};
}

// One filtered fetch of four edge flags: e0 the upper left, e1 the upper right, e2 the lower
// left, e3 the lower right (the pixel the search stands on), sampled a quarter pixel left of
// it and an eighth above; the value in 32ths.
constexpr uint32_t SmaaFlagsValue(uint32_t flags) {
    return ((flags >> 0) & 1u) * 1u + ((flags >> 1) & 1u) * 3u + ((flags >> 2) & 1u) * 7u + ((flags >> 3) & 1u) * 21u;
}
constexpr uint32_t kSmaaFlagValues = 33;

constexpr std::array<int32_t, kSmaaFlagValues> SmaaFlagsByValue() {
    std::array<int32_t, kSmaaFlagValues> flags{};
    flags.fill(-1);
    for (uint32_t f = 0; f < 16; ++f) flags[SmaaFlagsValue(f)] = static_cast<int32_t>(f);
    return flags;
}
// The four flags behind each fetch value (-1: no flags give it), worked out once.
constexpr std::array<int32_t, kSmaaFlagValues> kSmaaFlagsByValue = SmaaFlagsByValue();

bool SmaaFlag(int32_t flags, uint32_t index) { return ((static_cast<uint32_t>(flags) >> index) & 1u) != 0; }

// Towards the start: one more pixel when the pixel stood on has its edge, a second when its
// neighbour has one too with no crossing edge between them.
int32_t SmaaStepsTowardsStart(int32_t crossing, int32_t along) {
    int32_t steps = 0;
    if (SmaaFlag(along, 3)) steps = 1;
    if (steps == 1 && SmaaFlag(along, 2) && !SmaaFlag(crossing, 1) && !SmaaFlag(crossing, 3)) steps = 2;
    return steps;
}

// Towards the end the fetch lies a quarter pixel right of the pixel it stands on, so the
// crossing edges that stop each step are the other pair.
int32_t SmaaStepsTowardsEnd(int32_t crossing, int32_t along) {
    int32_t steps = 0;
    if (SmaaFlag(along, 3) && !SmaaFlag(crossing, 1) && !SmaaFlag(crossing, 3)) steps = 1;
    if (steps == 1 && SmaaFlag(along, 2) && !SmaaFlag(crossing, 0) && !SmaaFlag(crossing, 2)) steps = 2;
    return steps;
}

uint8_t SmaaUnorm8(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SMAALookupTables::Weights SMAALookupTables::OrthogonalArea(uint32_t leftCode, uint32_t rightCode, float left,
                                                           float right, float offset) {
    auto bits = [](uint32_t code, uint32_t* down, uint32_t* up) {
        *down = code == 3 || code == 4 ? 1u : 0u;
        *up = code == 1 || code == 4 ? 1u : 0u;
        return code == 0 || code == 1 || code == 3 || code == 4;
    };
    uint32_t leftDown = 0, leftUp = 0, rightDown = 0, rightUp = 0;
    if (!bits(leftCode, &leftDown, &leftUp) || !bits(rightCode, &rightDown, &rightUp)) return {};
    const uint32_t pattern = leftDown | (rightDown << 1) | (leftUp << 2) | (rightUp << 3);
    return SmaaOrthoPattern(pattern, left, right, offset);
}

SMAALookupTables::Weights SMAALookupTables::DiagonalArea(uint32_t leftCode, uint32_t rightCode, float left,
                                                         float right, float offsetX, float offsetY) {
    // The line's pixels i = 0 .. d - 1 run up and to the right, pixel i over [i, i + 1] x
    // [-i, 1 - i] (y down) with its edges on its left and top; the far side is above-left.
    const float d = left + right + 1.0f;
    SmaaPoint start = SmaaDiagEnd(leftCode, {0.0f, 1.0f}, {0.0f, 0.0f});
    SmaaPoint end = SmaaDiagEnd(rightCode, {d, -d}, {d, 1.0f - d});
    start = {start.x + offsetX, start.y + offsetY};
    end = {end.x + offsetX, end.y + offsetY};
    constexpr float kFarSide = -1.0f;
    constexpr float kNearSide = 1.0f;
    return {SmaaSquareSideArea(start, end, left, -left, kFarSide),
            SmaaSquareSideArea(start, end, left, -left - 1.0f, kNearSide)};
}

int32_t SMAALookupTables::SearchSteps(bool towardsStart, uint32_t crossing, uint32_t along) {
    static_assert(kSearchHalf == kSmaaFlagValues);
    if (crossing >= kSmaaFlagValues || along >= kSmaaFlagValues) return -1;
    const int32_t c = kSmaaFlagsByValue[crossing];
    const int32_t a = kSmaaFlagsByValue[along];
    if (c < 0 || a < 0) return -1;
    return towardsStart ? SmaaStepsTowardsStart(c, a) : SmaaStepsTowardsEnd(c, a);
}

std::vector<uint8_t> SMAALookupTables::MakeAreaTable() {
    std::vector<uint8_t> texels(size_t{kAreaRowPitch} * kAreaHeight, 0);
    auto put = [&](uint32_t x, uint32_t y, Weights w) {
        uint8_t* texel = &texels[size_t{y} * kAreaRowPitch + size_t{x} * 2];
        texel[0] = SmaaUnorm8(w.nearSide);
        texel[1] = SmaaUnorm8(w.farSide);
    };
    for (uint32_t band = 0; band < kAreaBands; ++band) {
        const uint32_t top = band * kAreaBandHeight;
        for (uint32_t e2 = 0; e2 < kOrthoCodes; ++e2) {
            for (uint32_t e1 = 0; e1 < kOrthoCodes; ++e1) {
                for (uint32_t y = 0; y < kOrthoCell; ++y) {
                    for (uint32_t x = 0; x < kOrthoCell; ++x) {
                        // The cells are indexed by the square root of the distance.
                        const auto left = static_cast<float>(x * x);
                        const auto right = static_cast<float>(y * y);
                        put(e1 * kOrthoCell + x, top + e2 * kOrthoCell + y,
                            OrthogonalArea(e1, e2, left, right, kSmaaOrthoOffsets[band]));
                    }
                }
            }
        }
        if (band >= kSmaaDiagOffsetCount) continue;
        const SmaaPoint offset = kSmaaDiagOffsets[band];
        for (uint32_t e2 = 0; e2 < kDiagCodes; ++e2) {
            for (uint32_t e1 = 0; e1 < kDiagCodes; ++e1) {
                for (uint32_t y = 0; y < kDiagCell; ++y) {
                    for (uint32_t x = 0; x < kDiagCell; ++x) {
                        put(kDiagFirstColumn + e1 * kDiagCell + x, top + e2 * kDiagCell + y,
                            DiagonalArea(e1, e2, static_cast<float>(x), static_cast<float>(y), offset.x, offset.y));
                    }
                }
            }
        }
    }
    return texels;
}

std::vector<uint8_t> SMAALookupTables::MakeSearchTable() {
    std::vector<uint8_t> texels(size_t{kSearchWidth} * kSearchHeight, 0);
    for (uint32_t along = 0; along < kSmaaFlagValues; ++along) {
        // Rows run from the top flags' value 1 (row 0) down to 0.
        const uint32_t row = kSearchHeight - 1 - along;
        for (uint32_t crossing = 0; crossing < kSmaaFlagValues; ++crossing) {
            const int32_t toStart = SearchSteps(true, crossing, along);
            const int32_t toEnd = SearchSteps(false, crossing, along);
            if (toStart < 0) continue;
            texels[size_t{row} * kSearchWidth + crossing] = static_cast<uint8_t>(toStart * kSearchStep);
            texels[size_t{row} * kSearchWidth + kSearchHalf + crossing] = static_cast<uint8_t>(toEnd * kSearchStep);
        }
    }
    return texels;
}

}  // namespace rk::vadrel
