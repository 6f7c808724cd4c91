#include "src/ui/adventure/ui_manzai_hukidashi.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/adventure/ui_manzai_name_plate.h"
#include "tests/support/counting_allocator.h"

namespace app::ui {
namespace {

TEST(UIManzaiHukidashiTest, ColoursAndShapesChooseTheirPatterns) {
    struct Case {
        uint32_t colour;
        const char* pattern;
    };
    const Case cases[] = {
        {0xFF528BFFu, "PRM_red"},   {0xFF6239FFu, "PRM_yellow"}, {0x835AC5FFu, "PRM_purple"},
        {0x00A4ACFFu, "PRM_green"}, {0x00AC00FFu, "PRM_green"},  {0x29529CFFu, "PRM_blue"},
    };
    for (const Case& c : cases) EXPECT_STREQ(UIManzaiHukidashi::ColourPattern(c.colour), c.pattern) << std::hex << c.colour;
    EXPECT_EQ(UIManzaiHukidashi::ColourPattern(0x12345678u), nullptr);
    EXPECT_STREQ(UIManzaiHukidashi::ShapePattern(0), "PRM_normal");
    EXPECT_STREQ(UIManzaiHukidashi::ShapePattern(1), "PRM_moya");
    EXPECT_STREQ(UIManzaiHukidashi::ShapePattern(2), "PRM_hari");
    EXPECT_STREQ(UIManzaiHukidashi::ShapePattern(9), "PRM_normal");
}

// Before its layout is built the balloon keeps its state: a new line clears the page's end,
// and a colour outside the table changes nothing.
TEST(UIManzaiHukidashiTest, TheBalloonKeepsItsStateWithoutALayout) {
    test_support::CountingAllocator heap{16};
    UIManzaiHukidashi balloon(&heap);
    balloon.Show(UIManzaiHukidashi::kSideLeft, 1);
    EXPECT_TRUE(balloon.IsShown());
    EXPECT_EQ(balloon.GetSide(), UIManzaiHukidashi::kSideLeft);
    balloon.MarkPageDone();
    balloon.SetText("");
    EXPECT_FALSE(balloon.IsPageDone());
    EXPECT_FALSE(balloon.HasTextLayout());
    EXPECT_FALSE(balloon.IsTextFeedDone());
    EXPECT_FALSE(balloon.IsTextReady());
    balloon.SetColor(0xFF528BFFu);  // no layout: nothing applied
    EXPECT_STREQ(balloon.GetColourPattern(UIManzaiHukidashi::kSideLeft), "");
    balloon.SetArrowMode(false);
    EXPECT_STREQ(balloon.GetArrowPattern(), "PRM_auto");
    balloon.Hide(UIManzaiHukidashi::kSideLeft);
    EXPECT_FALSE(balloon.IsShown());
    balloon.Show(7, 0);  // no such side
    EXPECT_FALSE(balloon.IsShown());
}

TEST(UIManzaiNamePlateTest, TheLastRequestOfAFrameIsShownAndNoneOnlyClearsIt) {
    test_support::CountingAllocator heap{16};
    UIManzaiNamePlate plate(&heap);
    plate.Show(UIManzaiNamePlate::kSideRight, 3);
    plate.Show(UIManzaiNamePlate::kSideRight, 5);
    plate.ApplyRequests();
    EXPECT_EQ(plate.GetCharacter(UIManzaiNamePlate::kSideRight), 5);
    EXPECT_TRUE(plate.IsShown(UIManzaiNamePlate::kSideRight));
    EXPECT_FALSE(plate.IsShown(UIManzaiNamePlate::kSideLeft));
    plate.Show(UIManzaiNamePlate::kSideLeft, UIManzaiNamePlate::kNoCharacter);
    plate.ApplyRequests();
    EXPECT_FALSE(plate.IsShown(UIManzaiNamePlate::kSideLeft));
    plate.Hide(UIManzaiNamePlate::kSideRight);
    EXPECT_FALSE(plate.IsShown(UIManzaiNamePlate::kSideRight));
    EXPECT_STREQ(UIManzaiNamePlate::GroupPattern(3), "PRM_yellow");
    EXPECT_STREQ(UIManzaiNamePlate::GroupPattern(9), "PRM_red");
}

}  // namespace
}  // namespace app::ui
