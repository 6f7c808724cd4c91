#include "src/overlay/internet_menu/home_town_choice.h"

#include <gtest/gtest.h>

#include <set>

namespace app::ui {
namespace {

TEST(HomeTownChoice, ListIndicesNameTheirRegionCodes) {
    const struct {
        int32_t listIndex;
        int32_t code;
    } cases[] = {{0, 0},    {7, 0},     {8, 100},   {9, 1},     {55, 47},  {107, 99},
                 {108, 101}, {189, 182}, {190, 0},   {-1, 0},    {191, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HomeTownChoice::RegionCodeOfListIndex(c.listIndex), c.code) << c.listIndex;
    }
}

TEST(HomeTownChoice, EveryRegionCodeBelongsToExactlyOneArea) {
    std::set<int32_t> codes;
    for (const int32_t area : HomeTownChoice::AreaOrder(0)) {
        if (area == HomeTownChoice::kAreaNone) continue;
        for (const int16_t index : HomeTownChoice::AreaListIndices(area)) {
            EXPECT_TRUE(codes.insert(HomeTownChoice::RegionCodeOfListIndex(index)).second) << area << " " << index;
        }
    }
    EXPECT_EQ(codes.size(), 182u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 182);
}

TEST(HomeTownChoice, TheLocaleRegionOrdersTheAreas) {
    using Order = std::array<int32_t, HomeTownChoice::kAreaCount>;
    EXPECT_EQ(HomeTownChoice::AreaOrder(1), (Order{0, 190, 2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(HomeTownChoice::AreaOrder(3), (Order{0, 2, 3, 4, 5, 6, 7, 1, 190}));
    EXPECT_EQ(HomeTownChoice::AreaOrder(4), (Order{0, 1, 2, 3, 4, 5, 6, 7, 190}));
}

TEST(HomeTownChoice, HoldingRightStopsAtTheLastAreaAndAFreshPressWrapsToNone) {
    HomeTownChoice choice(0);
    int32_t steps = 0;
    while (choice.StepArea(true, steps > 0)) ++steps;
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(choice.GetAreaIndex(), 8);
    EXPECT_EQ(choice.GetAreaKey(), "region_category_Asia");
    EXPECT_FALSE(choice.Repeats(0, true)) << "a held right stops here";
    EXPECT_TRUE(choice.Repeats(0, false));

    EXPECT_TRUE(choice.StepArea(true, false));
    EXPECT_EQ(choice.GetAreaIndex(), 0);
    EXPECT_FALSE(choice.IsAreaChosen());
    EXPECT_FALSE(choice.StepArea(false, true)) << "a held left stays on none";
    EXPECT_FALSE(choice.Repeats(0, false));
    EXPECT_TRUE(choice.StepArea(false, false));
    EXPECT_EQ(choice.GetAreaIndex(), 8) << "a press wraps to the last area";
}

TEST(HomeTownChoice, ChoosingAnAreaStartsAtItsFirstRegion) {
    HomeTownChoice choice(2);  // none, America, North America, ...
    ASSERT_TRUE(choice.StepArea(true, false));
    ASSERT_TRUE(choice.StepRegion(true, false));
    ASSERT_TRUE(choice.StepRegion(true, false));
    EXPECT_EQ(choice.GetRegionCode(), 50);
    ASSERT_TRUE(choice.StepArea(true, false));
    EXPECT_EQ(choice.GetAreaCode(), 3);
    EXPECT_EQ(choice.GetRegionIndex(), 0);
    EXPECT_EQ(choice.GetRegionListIndex(), 107);
    EXPECT_EQ(choice.GetRegionCode(), 99);
    EXPECT_EQ(choice.GetRegionKey(), "region_name98");
}

TEST(HomeTownChoice, RegionStepsWrapOnAPressAndStopWhenHeld) {
    HomeTownChoice choice(2);
    ASSERT_TRUE(choice.StepArea(true, false));
    ASSERT_TRUE(choice.StepArea(true, false));  // North America: two regions
    EXPECT_TRUE(choice.HasRegionArrows());
    EXPECT_FALSE(choice.StepRegion(false, true)) << "held left at the first region";
    EXPECT_TRUE(choice.StepRegion(true, true));
    EXPECT_EQ(choice.GetRegionCode(), 100);
    EXPECT_FALSE(choice.Repeats(1, true)) << "no region follows";
    EXPECT_FALSE(choice.StepRegion(true, true));
    EXPECT_TRUE(choice.StepRegion(true, false)) << "a press wraps to the first";
    EXPECT_EQ(choice.GetRegionCode(), 99);
    EXPECT_TRUE(choice.StepRegion(false, false)) << "and back to the last";
    EXPECT_EQ(choice.GetRegionIndex(), 1);
}

TEST(HomeTownChoice, TheNoneAreaHasNoRegionToStep) {
    HomeTownChoice choice(0);
    EXPECT_FALSE(choice.IsAreaChosen());
    EXPECT_FALSE(choice.HasRegionArrows());
    EXPECT_FALSE(choice.StepRegion(true, false));
    EXPECT_FALSE(choice.StepRegion(false, false));
    EXPECT_EQ(choice.GetRegionCode(), 0);
    EXPECT_EQ(choice.GetRegionKey(), "region_name182");
    EXPECT_EQ(choice.GetAreaKey(), "region_name182");
}

}  // namespace
}  // namespace app::ui
