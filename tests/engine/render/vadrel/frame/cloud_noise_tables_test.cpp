#include "engine/render/vadrel/frame/cloud_noise_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace rk::vadrel;

uint8_t NoiseAt(const CloudNoiseTable& t, uint32_t x, uint32_t y, uint32_t z, int channel) {
    return t.rgba[((size_t{z} * t.size + y) * t.size + x) * 4 + channel];
}

// Mean absolute step between neighbours along x, within the table and across its edge.
void NoiseSteps(const CloudNoiseTable& t, int channel, double* inside, double* acrossEdge) {
    const uint32_t depth = t.volume ? t.size : 1;
    double in = 0.0;
    double edge = 0.0;
    size_t inCount = 0;
    size_t edgeCount = 0;
    for (uint32_t z = 0; z < depth; ++z) {
        for (uint32_t y = 0; y < t.size; ++y) {
            for (uint32_t x = 0; x + 1 < t.size; ++x) {
                in += std::abs(NoiseAt(t, x + 1, y, z, channel) - NoiseAt(t, x, y, z, channel));
                ++inCount;
            }
            edge += std::abs(NoiseAt(t, 0, y, z, channel) - NoiseAt(t, t.size - 1, y, z, channel));
            ++edgeCount;
        }
    }
    *inside = in / static_cast<double>(inCount);
    *acrossEdge = edge / static_cast<double>(edgeCount);
}

TEST(CloudNoiseTables, EveryTableTilesVariesAndRepeatsExactly) {
    struct Case {
        const char* name;
        CloudNoiseTable (*make)(uint32_t);
        uint32_t size;
        bool volume;
        int channels;
    };
    const Case cases[] = {
        {"low frequency", MakeLowFrequencyCloudNoise, 32, true, 4},
        {"high frequency", MakeHighFrequencyCloudNoise, 16, true, 3},
        {"curl", MakeCurlCloudNoise, 64, false, 2},
        {"weather", MakeDefaultCloudWeather, 64, false, 3},
    };
    for (const Case& c : cases) {
        const CloudNoiseTable table = c.make(c.size);
        ASSERT_EQ(table.size, c.size) << c.name;
        EXPECT_EQ(table.volume, c.volume) << c.name;
        ASSERT_EQ(table.rgba.size(), size_t{c.size} * c.size * (c.volume ? c.size : 1) * 4) << c.name;
        EXPECT_EQ(c.make(c.size).rgba, table.rgba) << c.name << ": the same on every run";
        for (int channel = 0; channel < c.channels; ++channel) {
            uint8_t lo = 255;
            uint8_t hi = 0;
            for (size_t i = channel; i < table.rgba.size(); i += 4) {
                lo = std::min(lo, table.rgba[i]);
                hi = std::max(hi, table.rgba[i]);
            }
            EXPECT_GT(hi - lo, 64) << c.name << " channel " << channel << " is nearly flat";
            double inside = 0.0;
            double edge = 0.0;
            NoiseSteps(table, channel, &inside, &edge);
            // A seam would make the step across the edge far larger than the steps inside.
            EXPECT_LT(edge, 2.0 * inside + 2.0) << c.name << " channel " << channel;
        }
    }
}

TEST(CloudNoiseTables, EmptyTableIsEmpty) {
    const CloudNoiseTable table = MakeLowFrequencyCloudNoise(0);
    EXPECT_TRUE(table.rgba.empty());
}

}  // namespace
