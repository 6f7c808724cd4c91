#include "src/overlay/swap8p/swap_mode_8p.h"

#include <gtest/gtest.h>

#include "src/overlay/gumo2p/match_part_makers.h"

namespace Swap::P8P {
namespace {

struct SlotCase8P {
    uint8_t slot;
    Vec2 blobSmall;
    Vec2 klotanSmall;
};

// Each slot's small field stands at its corner against the slot's own display: slot 0's low
// at the right, slot 1's high at the left, and so on across the screen.
TEST(SwapLayout8P, SmallOriginsAreTheSmallCornersAgainstTheSlotsDisplays) {
    const SlotCase8P cases[] = {
        {0, {325.0f, 322.0f}, {318.0f, 328.0f}},
        {1, {-145.0f, 0.0f}, {-156.0f, 0.0f}},
        {2, {325.0f, 0.0f}, {318.0f, 0.0f}},
        {3, {-145.0f, 322.0f}, {-156.0f, 328.0f}},
        // A slot of the second screen takes the place of its first-screen twin.
        {6, {325.0f, 0.0f}, {318.0f, 0.0f}},
    };
    const P2P::SwapLayout& layout = FourPlayerLayout();
    for (const SlotCase8P& c : cases) {
        EXPECT_FLOAT_EQ(layout.BlobSmallOrigin(c.slot).x, c.blobSmall.x) << int{c.slot};
        EXPECT_FLOAT_EQ(layout.BlobSmallOrigin(c.slot).y, c.blobSmall.y) << int{c.slot};
        EXPECT_FLOAT_EQ(layout.KlotanSmallOrigin(c.slot).x, c.klotanSmall.x) << int{c.slot};
        EXPECT_FLOAT_EQ(layout.KlotanSmallOrigin(c.slot).y, c.klotanSmall.y) << int{c.slot};
    }
    EXPECT_FLOAT_EQ(layout.largeScale, 0.83f);
    EXPECT_FLOAT_EQ(layout.blobSmallScale, 0.37f);
    EXPECT_FLOAT_EQ(layout.klotanSmallScale, 0.37f);
}

// An exchange on the four-field screen ends with the fields at their four-field sizes and the
// shrinking one in its small place, having swung through the slot's middle points.
TEST(SwapLayout8P, AnExchangeEndsAtTheFourFieldSizes) {
    const P2P::SwapLayout& layout = FourPlayerLayout();
    P2P::ExchangeMotion motion;
    motion.Begin(true, 2, {0.0f, 0.0f}, {0.83f, 0.83f}, layout.KlotanSmallOrigin(2), {0.37f, 0.37f},
                 layout.BlobSmallOrigin(2), layout);
    for (int f = 0; f < 15; ++f) EXPECT_FALSE(motion.Step());
    using P2P::ExchangeMotion;
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).origin.current.x, 50.0f);
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kShrinking).origin.current.y, 100.0f);
    EXPECT_FLOAT_EQ(motion.Get(ExchangeMotion::kGrowing).origin.current.y, -50.0f);
    for (int f = 0; f < 14; ++f) EXPECT_FALSE(motion.Step());
    EXPECT_TRUE(motion.Step());
    const ExchangeMotion::FieldMotion& shrinking = motion.Get(ExchangeMotion::kShrinking);
    const ExchangeMotion::FieldMotion& growing = motion.Get(ExchangeMotion::kGrowing);
    EXPECT_FLOAT_EQ(shrinking.scale.current.x, 0.37f);
    EXPECT_FLOAT_EQ(growing.scale.current.x, 0.83f);
    EXPECT_FLOAT_EQ(shrinking.origin.current.x, 325.0f);
    EXPECT_FLOAT_EQ(shrinking.origin.current.y, 0.0f);
    EXPECT_FLOAT_EQ(growing.origin.current.x, 0.0f);
    EXPECT_FLOAT_EQ(growing.origin.current.y, 0.0f);
}

// The pinch cover of a side stands over the small field's place of the slot.
TEST(SwapPinchCover8P, CoversTheSmallPlaceBySideAndSlot) {
    struct CoverCase {
        uint32_t side;
        uint32_t slot;
        PinchCover cover;
    };
    const CoverCase cases[] = {
        {0, 0, {{470.0f, 648.0f}, {140.0f, 255.0f}}}, {0, 3, {{1310.0f, 648.0f}, {140.0f, 255.0f}}},
        {1, 1, {{492.0f, 321.0f}, {126.0f, 257.0f}}}, {1, 2, {{1302.0f, 321.0f}, {126.0f, 257.0f}}},
    };
    for (const CoverCase& c : cases) {
        const PinchCover cover = PinchCoverAt(c.side, c.slot);
        EXPECT_FLOAT_EQ(cover.position.x, c.cover.position.x) << c.side << " " << c.slot;
        EXPECT_FLOAT_EQ(cover.position.y, c.cover.position.y) << c.side << " " << c.slot;
        EXPECT_FLOAT_EQ(cover.size.x, c.cover.size.x) << c.side;
        EXPECT_FLOAT_EQ(cover.size.y, c.cover.size.y) << c.side;
    }
}

// The four-field countdown's digits: their places and their cells of the smaller rows.
TEST(SwapCountdown8P, DigitsStandHigherAndSmaller) {
    const P2P::TimerDigits digits = FourPlayerDigits();
    const std::array<float, 4> zero{4.0f, 332.0f, 80.0f, 104.0f};
    const std::array<float, 4> seven{180.0f, 444.0f, 80.0f, 104.0f};
    EXPECT_EQ(digits.glyphs[0], zero);
    EXPECT_EQ(digits.glyphs[7], seven);
    const P2P::CountdownGlyphs two = P2P::PlaceCountdownDigits(25, digits);
    ASSERT_EQ(two.count, 2u);
    EXPECT_FLOAT_EQ(two.glyphs[0].at.x, 886.0f - 960.0f);
    EXPECT_FLOAT_EQ(two.glyphs[1].at.x, 954.0f - 960.0f);
    const P2P::CountdownGlyphs one = P2P::PlaceCountdownDigits(7, digits);
    ASSERT_EQ(one.count, 1u);
    EXPECT_FLOAT_EQ(one.glyphs[0].at.x, 954.0f - 30.0f - 960.0f);
}

// The registration keeps the two-field swap's blob displays and chooses the mode by players.
TEST(SwapDisplays8P, RegistrationKeepsTheBlobDisplaysAndChoosesTheMode) {
    Gumo::P2P::MatchPartMakers twoField;
    P2P::AddSwapDisplays(twoField);
    Gumo::P2P::MatchPartMakers makers;
    AddSwapDisplays(makers);
    EXPECT_EQ(makers.swapBlobField, twoField.swapBlobField);
    ASSERT_NE(makers.swapMode, nullptr);
    EXPECT_NE(makers.swapMode, twoField.swapMode);
}

}  // namespace
}  // namespace Swap::P8P
