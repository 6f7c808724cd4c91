#include "src/overlay/swap2p/field_2p_swap.h"

#include <gtest/gtest.h>

namespace Swap::P2P {
namespace {

struct PlacementCase {
    uint8_t slot;
    Vec2 blobSmall;
    Vec2 klotanSmall;
};

TEST(SwapPlacement, SmallOriginsAreTheSmallCornersAgainstTheBases) {
    const PlacementCase cases[] = {
        {0, {442.0f, 346.0f}, {398.0f, 290.0f}},
        {1, {-264.0f, 346.0f}, {-264.0f, 290.0f}},
        {2, {442.0f, 346.0f}, {398.0f, 290.0f}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_FLOAT_EQ(SwapPlacement::BlobSmallOrigin(c.slot).x, c.blobSmall.x) << int{c.slot};
        EXPECT_FLOAT_EQ(SwapPlacement::BlobSmallOrigin(c.slot).y, c.blobSmall.y) << int{c.slot};
        EXPECT_FLOAT_EQ(SwapPlacement::KlotanSmallOrigin(c.slot).x, c.klotanSmall.x) << int{c.slot};
        EXPECT_FLOAT_EQ(SwapPlacement::KlotanSmallOrigin(c.slot).y, c.klotanSmall.y) << int{c.slot};
    }
}

// The first exchange of slot 0: the blob field (large) shrinks, the four-block field (0.62 at
// its small place) grows.
ExchangeMotion FirstExchange() {
    ExchangeMotion motion;
    motion.Begin(true, 0, {0.0f, 0.0f}, {1.0f, 1.0f}, SwapPlacement::KlotanSmallOrigin(0), {0.62f, 0.62f},
                 SwapPlacement::BlobSmallOrigin(0));
    return motion;
}

TEST(SwapExchange, OvershootsByHalfTheChangeAtTheMiddleAndSettlesAtTheEnd) {
    ExchangeMotion motion = FirstExchange();
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(motion.Step());
    const ExchangeMotion::FieldMotion& shrinking = motion.Get(ExchangeMotion::kShrinking);
    const ExchangeMotion::FieldMotion& growing = motion.Get(ExchangeMotion::kGrowing);
    EXPECT_EQ(motion.GetPhase(), ExchangeMotion::kSecondHalf);
    EXPECT_NEAR(shrinking.scale.current.x, 0.34f, 1e-5f);
    EXPECT_NEAR(growing.scale.current.x, 1.19f, 1e-5f);
    EXPECT_FLOAT_EQ(shrinking.origin.current.x, 150.0f);
    EXPECT_FLOAT_EQ(growing.origin.current.y, -150.0f);
    for (int i = 0; i < 14; ++i) EXPECT_FALSE(motion.Step());
    // The exchange ends on its 30th frame, the turn's length in the rules.
    EXPECT_TRUE(motion.Step());
    EXPECT_FLOAT_EQ(shrinking.scale.current.x, 0.56f);
    EXPECT_FLOAT_EQ(growing.scale.current.y, 1.0f);
    EXPECT_FLOAT_EQ(shrinking.origin.current.x, 442.0f);
    EXPECT_FLOAT_EQ(shrinking.origin.current.y, 346.0f);
    EXPECT_FLOAT_EQ(growing.origin.current.x, 0.0f);
    EXPECT_FALSE(motion.IsRunning());
    EXPECT_EQ(motion.GetPhase(), ExchangeMotion::kDone);
    EXPECT_FALSE(motion.Step());
}

TEST(SwapExchange, BackToTheBlobSideShrinksTheFourBlockFieldToItsOwnSize) {
    ExchangeMotion motion;
    motion.Begin(false, 1, {0.0f, 0.0f}, {1.0f, 1.0f}, SwapPlacement::BlobSmallOrigin(1), {0.56f, 0.56f},
                 SwapPlacement::KlotanSmallOrigin(1));
    for (int i = 0; i < 15; ++i) motion.Step();
    EXPECT_NEAR(motion.Get(ExchangeMotion::kShrinking).scale.current.x, 0.62f - 0.38f * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).origin.current.x, -150.0f);
    for (int i = 0; i < 15; ++i) motion.Step();
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).scale.current.x, 0.62f);
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).origin.current.x, -264.0f);
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).origin.current.y, 290.0f);
}

TEST(SwapExchange, FieldsCrossOncePerExchangeOnTheFirstFrameTheGrowingOneIsLarger) {
    ExchangeMotion motion = FirstExchange();
    EXPECT_FALSE(motion.TakeCrossing());
    int crossings = 0;
    int firstFrame = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        motion.Step();
        const bool larger = motion.Get(ExchangeMotion::kGrowing).scale.current.x >
                            motion.Get(ExchangeMotion::kShrinking).scale.current.x;
        if (motion.TakeCrossing()) {
            ++crossings;
            firstFrame = frame;
            EXPECT_TRUE(larger);
        } else if (crossings == 0) {
            EXPECT_FALSE(larger) << frame;
        }
    }
    EXPECT_EQ(crossings, 1);
    // 1 - 0.66 f / 15 against 0.62 + 0.57 f / 15: the growing field passes at frame 5.
    EXPECT_EQ(firstFrame, 5);
}

TEST(SwapExchange, ANotRunningMotionAndAResetOneStayPut) {
    ExchangeMotion idle;
    EXPECT_FALSE(idle.Step());
    EXPECT_FLOAT_EQ(idle.Get(ExchangeMotion::kGrowing).scale.current.x, 0.0f);

    ExchangeMotion motion = FirstExchange();
    for (int i = 0; i < 4; ++i) motion.Step();
    const float held = motion.Get(ExchangeMotion::kShrinking).scale.current.x;
    motion.Reset();
    EXPECT_FALSE(motion.IsRunning());
    EXPECT_FALSE(motion.Step());
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).scale.current.x, held);
}

TEST(SwapExchange, AnAnimatorWithoutDisplaysStillFinishesItsTurn) {
    Field2pSwap animator(0);
    animator.Begin(nullptr, nullptr);
    EXPECT_TRUE(animator.IsBlobFront());
    for (int i = 0; i < 29; ++i) animator.Update();
    EXPECT_TRUE(animator.IsBlobFront());
    animator.Update();
    EXPECT_FALSE(animator.GetMotion().IsRunning());
    EXPECT_FALSE(animator.IsBlobFront());
}

}  // namespace
}  // namespace Swap::P2P
