#include "src/overlay/klotan2p/klotan2p_draw_block.h"

#include <gtest/gtest.h>

namespace Klotan::P2P {
namespace {

bool Same(const BlockCellRect& a, const BlockCellRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct SkinCase {
    uint32_t skin;
    bool filter;
    bool animated;
    BlockCellRect ghost;
    BlockCellRect piece7;
    BlockCellRect overlay;
    BlockCellRect icon6;
};

class BlockSkinTest : public ::testing::TestWithParam<SkinCase> {};

// The animated skin's cells are used only while the colour filter is off; any other skin
// takes the default cells.
TEST_P(BlockSkinTest, ChoosesTheCellsOfTheSkin) {
    const SkinCase& c = GetParam();
    BlockSpriteTables tables;
    tables.Load(c.skin, c.filter);
    EXPECT_EQ(tables.GetSkin(), c.skin);
    EXPECT_EQ(tables.IsAnimated(), c.animated);
    EXPECT_TRUE(Same(tables.GetMinoCell(BlockSpriteTables::kKindGhost), c.ghost));
    EXPECT_TRUE(Same(tables.GetMinoCell(BlockSpriteTables::kKindPieceLast), c.piece7));
    EXPECT_TRUE(Same(tables.GetOverlayCell(), c.overlay));
    EXPECT_TRUE(Same(tables.GetWarningIcon(6), c.icon6));
    // What every skin shares.
    EXPECT_TRUE(Same(tables.GetMinoCell(3), BlockCellRect{136, 4, 36, 36}));
    EXPECT_TRUE(Same(tables.GetMinoCell(BlockSpriteTables::kKindGarbage), BlockCellRect{312, 4, 36, 36}));
    EXPECT_TRUE(Same(tables.GetMinoCell(BlockSpriteTables::kKindMixedGarbage), BlockCellRect{356, 4, 36, 36}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlockSkinTest,
    ::testing::Values(SkinCase{0, false, false, {400, 4, 36, 36}, {444, 4, 36, 36}, {364, 100, 36, 36}, {4, 160, 92, 92}},
                      SkinCase{9, false, true, {356, 48, 36, 36}, {464, 284, 36, 36}, {356, 92, 36, 36}, {400, 4, 92, 92}},
                      SkinCase{9, true, false, {400, 4, 36, 36}, {444, 4, 36, 36}, {364, 100, 36, 36}, {4, 160, 92, 92}},
                      SkinCase{18, false, false, {400, 4, 36, 36}, {444, 4, 36, 36}, {364, 100, 36, 36}, {4, 160, 92, 92}}));

// The animated skin steps a frame every 8 scene frames through 4 frames; others never move.
TEST(BlockSpriteTablesTest, AnimatesEveryEighthFrameOnlyOnTheAnimatedSkin) {
    BlockSpriteTables animated;
    animated.Load(BlockSpriteTables::kAnimatedSkin, false);
    EXPECT_EQ(animated.GetAnimationFrame(0.0f), 0u);
    EXPECT_EQ(animated.GetAnimationFrame(7.9f), 0u);
    EXPECT_EQ(animated.GetAnimationFrame(8.0f), 1u);
    EXPECT_EQ(animated.GetAnimationFrame(31.0f), 3u);
    EXPECT_EQ(animated.GetAnimationFrame(32.0f), 0u);
    BlockSpriteTables plain;
    plain.Load(0, false);
    EXPECT_EQ(plain.GetAnimationFrame(8.0f), 0u);
}

// The first display that sets up a slot fixes its size for the whole match; loading the skin
// again lets the displays made afterwards set it anew.
TEST(BlockSpriteTablesTest, TheFirstSetUpOfASlotWinsUntilTheSkinIsLoadedAgain) {
    BlockSpriteTables tables;
    tables.SetupMinoRenders(0, 20.0f, 20.0f);  // nothing loaded: nothing set up
    EXPECT_FALSE(tables.IsMinoSlotSetUp(0));
    tables.Load(0, false);
    tables.SetupMinoRenders(0, 36.0f, 36.0f);
    tables.SetupMinoRenders(0, 34.0f, 34.0f);
    EXPECT_FLOAT_EQ(tables.GetMinoRenderSize(0).x, 36.0f);
    EXPECT_FALSE(tables.IsMinoSlotSetUp(1));
    tables.Load(0, false);
    tables.SetupMinoRenders(0, 34.0f, 34.0f);
    EXPECT_FLOAT_EQ(tables.GetMinoRenderSize(0).y, 34.0f);
    EXPECT_FLOAT_EQ(tables.GetMinoRenderSize(BlockSpriteTables::kMinoSlots).x, 0.0f);
}

TEST(BlockSpriteTablesTest, ReleasingTwiceLeavesNoSkin) {
    BlockSpriteTables tables;
    tables.Load(0, false);
    tables.SetupOjamaWarningRenders(0.5f);
    tables.Release();
    tables.Release();
    EXPECT_FALSE(tables.IsLoaded());
    EXPECT_EQ(tables.GetSkin(), BlockSpriteTables::kNoSkin);
    EXPECT_FLOAT_EQ(tables.GetWarningScale(), 1.0f);
}

// Each field item is four cells: top-left, top-right, bottom-left, bottom-right.
TEST(BlockSpriteTablesTest, ItemsAreTwoByTwoCellsFromTheirCorner) {
    BlockSpriteTables tables;
    tables.Load(0, false);
    EXPECT_TRUE(Same(tables.GetItemCell(0), BlockCellRect{436, 68, 36, 36}));
    EXPECT_TRUE(Same(tables.GetItemCell(1), BlockCellRect{472, 68, 36, 36}));
    EXPECT_TRUE(Same(tables.GetItemCell(2), BlockCellRect{436, 104, 36, 36}));
    EXPECT_TRUE(Same(tables.GetItemCell(39), BlockCellRect{116, 180, 36, 36}));
}

}  // namespace
}  // namespace Klotan::P2P
