#include "src/overlay/bigbang2p/crash_shards.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BigBang::P2P {
namespace {

// A repeatable stand-in for the quick generator that also gives the small values.
uint64_t CrashTestRandom(uint16_t n) {
    thread_local uint32_t state = 12345;
    state = state * 1566083941u + 2531011u;
    return n == 0 ? 0 : (static_cast<uint64_t>(n) * (state >> 16)) >> 16;
}

uint64_t CrashTestMiddleRandom(uint16_t n) { return n / 2; }

constexpr Vec2 kCrashOrigin{100.0f, 50.0f};
constexpr Vec2 kCrashSize{384.0f, 720.0f};

bool OnOutline(Vec2 v) {
    const float right = kCrashOrigin.x + kCrashSize.x;
    const float bottom = kCrashOrigin.y + kCrashSize.y;
    const bool onX = std::fabs(v.x - kCrashOrigin.x) < 1e-3f || std::fabs(v.x - right) < 1e-3f;
    const bool onY = std::fabs(v.y - kCrashOrigin.y) < 1e-3f || std::fabs(v.y - bottom) < 1e-3f;
    return (onX && v.y >= kCrashOrigin.y - 1e-3f && v.y <= bottom + 1e-3f) ||
           (onY && v.x >= kCrashOrigin.x - 1e-3f && v.x <= right + 1e-3f);
}

TEST(CrashShardsTest, BuildsSeventyTwoPiecesFromTheOutlineToTheCentre) {
    CrashShards crash(kCrashOrigin, kCrashSize, &CrashTestMiddleRandom);
    EXPECT_FALSE(crash.Update());
    // With the middle draws the centre is the field's middle.
    EXPECT_FLOAT_EQ(crash.Centre().x, 192.0f);
    EXPECT_FLOAT_EQ(crash.Centre().y, 360.0f);
    const Vec2 c{kCrashOrigin.x + 192.0f, kCrashOrigin.y + 360.0f};
    const auto& pieces = crash.Pieces();
    ASSERT_EQ(pieces.size(), 72u);
    float outline = 0.0f;
    for (uint32_t w = 0; w < 24; ++w) {
        const Vec2 a = pieces[w * 3].vertex[0];
        const Vec2 b = pieces[w * 3].vertex[1];
        EXPECT_TRUE(OnOutline(a)) << "wedge " << w;
        EXPECT_TRUE(OnOutline(b)) << "wedge " << w;
        const float segment = std::hypot(b.x - a.x, b.y - a.y);
        EXPECT_NEAR(segment, (w / 6) % 2 == 0 ? 64.0f : 120.0f, 1e-3f) << "wedge " << w;
        outline += segment;
        EXPECT_FLOAT_EQ(pieces[w * 3 + 2].vertex[0].x, c.x);
        EXPECT_FLOAT_EQ(pieces[w * 3 + 2].vertex[0].y, c.y);
    }
    EXPECT_NEAR(outline, 2.0f * (kCrashSize.x + kCrashSize.y), 1e-2f);
    // The first wedge starts at the top-left corner and goes clockwise.
    EXPECT_FLOAT_EQ(pieces[0].vertex[0].x, kCrashOrigin.x);
    EXPECT_FLOAT_EQ(pieces[0].vertex[0].y, kCrashOrigin.y);
    EXPECT_FLOAT_EQ(pieces[3 * 6].vertex[0].x, kCrashOrigin.x + kCrashSize.x);
}

TEST(CrashShardsTest, NoPieceStandsStillAndTheEffectEndsAfterItsFrames) {
    CrashShards crash(kCrashOrigin, kCrashSize, &CrashTestRandom);
    uint32_t updates = 0;
    while (!crash.Update()) {
        ++updates;
        if (updates == 2) {
            for (const auto& piece : crash.Pieces()) EXPECT_NE(piece.spin, 0.0f);
        }
        ASSERT_LE(updates, 200u);
    }
    EXPECT_EQ(updates, 120u);
    // Gravity has pulled the pieces below where they started.
    float meanY = 0.0f;
    for (const auto& piece : crash.Pieces()) meanY += piece.centroid.y;
    EXPECT_GT(meanY / 72.0f, kCrashOrigin.y + kCrashSize.y / 2.0f);
}

TEST(CrashShardsTest, SpinsComeFromTheNonZeroSteps) {
    // A generator that answers 5 first (a spin of 0) must be drawn again.
    struct Local {
        static uint64_t FiveFirst(uint16_t n) {
            thread_local uint32_t calls = 0;
            ++calls;
            if (n == 10) return (calls % 3 == 0) ? 5 : 2;
            return n / 2;
        }
    };
    CrashShards crash(kCrashOrigin, kCrashSize, &Local::FiveFirst);
    crash.Update();
    crash.Update();
    for (const auto& piece : crash.Pieces()) {
        EXPECT_NE(piece.spin, 0.0f);
        EXPECT_GE(std::fabs(piece.spin), 10.0f * 1.0f);
    }
}

}  // namespace
}  // namespace BigBang::P2P
