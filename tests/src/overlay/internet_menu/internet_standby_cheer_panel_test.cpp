#include "src/overlay/internet_menu/internet_standby_cheer_panel.h"

#include <gtest/gtest.h>

#include <string>

namespace app::ui {
namespace {

TEST(CheerPanelTest, StampKeysCoverTheFifteenStamps) {
    std::string key = "old";
    ASSERT_TRUE(FormatCheerStampKey(&key, 0));
    EXPECT_EQ(key, "watching_stamp00");
    ASSERT_TRUE(FormatCheerStampKey(&key, 14));
    EXPECT_EQ(key, "watching_stamp14");
    ASSERT_TRUE(FormatCheerStampKey(&key, 15));
    EXPECT_EQ(key, "");
    EXPECT_FALSE(FormatCheerStampKey(nullptr, 3));
}

TEST(CheerPanelTest, ACheerTakesOneOfTheFirstFourFreeSlotsAndStaysThreeHundredFrames) {
    CheerPanel panel(6);
    EXPECT_EQ(panel.Show(0, "Ann", 3, 0), 0);
    EXPECT_EQ(panel.Show(1, "Bo", 4, 5), 2) << "of the free slots 1 to 4 the draw picks the second";
    EXPECT_EQ(panel.GetSlot(2).senderName, "Bo");
    EXPECT_EQ(panel.GetSlot(2).stamp, 4);
    for (int frame = 0; frame < CheerPanel::kShownFrames - 1; ++frame) panel.Tick();
    EXPECT_FALSE(panel.GetSlot(0).free);
    panel.Tick();
    EXPECT_TRUE(panel.GetSlot(0).free);
    EXPECT_TRUE(panel.GetSlot(2).free);
}

TEST(CheerPanelTest, AFullPanelReplacesAnySlotAndHideAllFreesEveryOne) {
    CheerPanel panel(6);
    for (int i = 0; i < 6; ++i) (void)panel.Show(i, "x", i, 0);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(panel.GetSlot(i).free);
    EXPECT_EQ(panel.Show(2, "y", 9, 13), 1) << "13 modulo the six slots";
    EXPECT_EQ(panel.GetSlot(1).stamp, 9);
    panel.HideAll();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(panel.GetSlot(i).free);
    EXPECT_EQ(CheerPanel(0).GetSlotCount(), 1) << "a panel has at least one slot";
}

TEST(CheerPanelTest, SlotNamesAndColourLooks) {
    EXPECT_STREQ(CheerPanel::GetSlotName(0), "greeting_watching_01");
    EXPECT_STREQ(CheerPanel::GetSlotName(5), "greeting_watching_06");
    EXPECT_STREQ(CheerPanel::GetSlotName(6), "greeting_watching_01");
    EXPECT_STREQ(CheerPanel::GetColourLook(5), "typ_color_6");
    EXPECT_EQ(CheerPanel::GetColourLook(6), nullptr);
}

}  // namespace
}  // namespace app::ui
