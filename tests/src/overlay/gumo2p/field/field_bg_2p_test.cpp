#include "src/overlay/gumo2p/field/field_bg_2p.h"

#include <gtest/gtest.h>

#include <array>

namespace Gumo::P2P {
namespace {

constexpr float kCellWidth = 40.0f;

// The bent plate's band edges follow the rows' shifts: every third edge sits at a row's shift,
// the two between it and the next at a third and two thirds of the way, the last four at the
// last row's.
TEST(FieldBg2PWave, TheBandEdgesFollowTheRowShifts) {
    std::array<float, FieldBg2P::kShiftRows> ramp{};
    for (uint32_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<float>(k);
    const FieldBg2P::WaveOffsets offsets = FieldBg2P::ComputeWaveOffsets(ramp.data(), kCellWidth);
    struct Case {
        uint32_t edge;
        float offset;
    };
    const Case cases[] = {
        {0, 0.0f},                    // the first row's shift
        {1, 0.33f * kCellWidth},      // a third of the way to the next row
        {2, 0.66f * kCellWidth},      // two thirds
        {3, 1.0f * kCellWidth},       // the next row's shift
        {31, 10.33f * kCellWidth},
        {33, 11.0f * kCellWidth},     // the last row's
        {34, 11.0f * kCellWidth},     // and the edges below it stay there
        {36, 11.0f * kCellWidth},
    };
    for (const Case& c : cases) EXPECT_NEAR(offsets[c.edge], c.offset, 1e-3f) << "edge " << c.edge;

    std::array<float, FieldBg2P::kShiftRows> flat{};
    for (float offset : FieldBg2P::ComputeWaveOffsets(flat.data(), kCellWidth)) EXPECT_EQ(offset, 0.0f);
}

}  // namespace
}  // namespace Gumo::P2P
