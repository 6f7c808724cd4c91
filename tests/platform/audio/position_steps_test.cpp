#include "platform/audio/position_steps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using platform::audio::AddSteps;

struct Added {
    double position;
    uint64_t made;
};

// One rounded addition after another: what AddSteps must match bit for bit.
Added AddOneByOne(double position, double step, double end, uint64_t count) {
    uint64_t made = 0;
    while (made < count && position < end) {
        position += step;
        ++made;
    }
    return {position, made};
}

// Steps of wave rates over output rates, whole and binary fractions, one too small to move a
// position of 1 or more, and ones half a grid unit off a grid point (where the rounding
// follows the position's last bit) for positions from 1 to 4.
constexpr double kSteps[] = {
    8000.0 / 48000.0, 22050.0 / 48000.0, 11025.0 / 44100.0, 8000.0 / 44100.0, 44100.0 / 48000.0, 1.0, 0.5,
    3.0, 1e-17, 0x1.8p-52, 0x1p-53, 0x1.8p-51, 0x1.0000000000001p-3,
};
constexpr double kStarts[] = {0.0, 0.25, 1.0, 1.7, 3.999999, 1023.9, 4096.0, 123456.789};
constexpr double kEnds[] = {0.0, 1.0, 397.0, 5000.0, 1048576.0};
constexpr uint64_t kCounts[] = {0, 1, 13, 1500, 60000};

TEST(PositionStepsTest, EndsWhereOneAdditionAfterAnotherEnds) {
    for (const double step : kSteps) {
        for (const double start : kStarts) {
            for (const double end : kEnds) {
                for (const uint64_t count : kCounts) {
                    const Added expected = AddOneByOne(start, step, end, count);
                    double position = start;
                    const uint64_t made = AddSteps(&position, step, end, count);
                    ASSERT_EQ(made, expected.made) << step << " " << start << " " << end << " " << count;
                    ASSERT_EQ(std::bit_cast<uint64_t>(position), std::bit_cast<uint64_t>(expected.position))
                        << step << " " << start << " " << end << " " << count << ": " << position << " against "
                        << expected.position;
                }
            }
        }
    }
}

// Far from 0 the grid is coarse, and the additions cross many powers of two on the way.
TEST(PositionStepsTest, LongRunsAcrossPowersOfTwoMatch) {
    constexpr uint64_t kCount = 3000000;
    for (const double step : {1.0 / 6.0, 0.459375, 0.7, 1.25}) {
        const Added expected = AddOneByOne(0.0, step, 1e9, kCount);
        double position = 0.0;
        EXPECT_EQ(AddSteps(&position, step, 1e9, kCount), expected.made) << step;
        EXPECT_EQ(std::bit_cast<uint64_t>(position), std::bit_cast<uint64_t>(expected.position)) << step;
    }
}

}  // namespace
