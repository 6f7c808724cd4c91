#include "src/ui/adventure/ui_adventure_index.h"

#include <gtest/gtest.h>

#include <string>

#include "src/system/win/input_win.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

TEST(UIAdventureIndexLooksTest, EachAreaHasItsPatternNameAndSlotTexts) {
    const char* codes[] = {"harlow", "klot", "quennet", "dovrin", "space", "boss"};
    const char* names[] = {"ADV_MAP_AREA_HARLOW", "ADV_MAP_AREA_KLOT",   "ADV_MAP_AREA_QUENNET",
                           "ADV_MAP_AREA_DOVRIN", "ADV_MAP_AREA_STARRY", "ADV_MAP_AREA_BOSS"};
    for (int32_t area = 0; area < UIAdventureIndex::kAreaCount; ++area) {
        const UIAdventureIndex::AreaLook* look = UIAdventureIndex::FindAreaLook(area);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->pattern, std::string("PRM_") + codes[area]);
        EXPECT_STREQ(look->nameKey, names[area]);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(look->slotText[slot], "sysf_sub" + std::to_string(slot + 1) + "_" + codes[area]);
        }
    }
    EXPECT_EQ(UIAdventureIndex::FindAreaLook(-1), nullptr);
    EXPECT_EQ(UIAdventureIndex::FindAreaLook(6), nullptr);
    EXPECT_STREQ(UIAdventureIndex::KeyHintKey(UIAdventureIndex::kLeft, true), "ADV_subheader_operation_L_keyboard");
    EXPECT_STREQ(UIAdventureIndex::KeyHintKey(UIAdventureIndex::kRight, false), "ADV_subheader_operation_R");
}

class UIAdventureIndexTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        index_ = static_cast<UIAdventureIndex*>(UIAdventureIndex::Create(&heap_));
        game_->AddGameObject(index_);
    }
    UIAdventureIndex* index_ = nullptr;
};

// The header shows one slot without neighbours, three with any; a missing side repeats the
// other; a change of the sides alone waits for the next change of the middle.
TEST_F(UIAdventureIndexTest, TheSlotsFollowTheMiddleArea) {
    struct Case {
        int32_t middle, left, right;
        const char* pattern;
        int32_t shownLeft, shownRight;
    };
    const Case cases[] = {
        {0, -1, -1, "PRM_sub1", -1, -1},
        {1, 0, -1, "PRM_sub3", 0, -1},
        {2, -1, 3, "PRM_sub3", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        index_->SetAreas(c.middle, c.left, c.right);
        EXPECT_NE(index_->GetShownArea(UIAdventureIndex::kMiddle), c.middle) << "shown on a later frame";
        index_->Step();
        EXPECT_STREQ(index_->GetSlotPattern(), c.pattern);
        EXPECT_EQ(index_->GetShownArea(UIAdventureIndex::kMiddle), c.middle);
        EXPECT_EQ(index_->GetShownArea(UIAdventureIndex::kLeft), c.shownLeft);
        EXPECT_EQ(index_->GetShownArea(UIAdventureIndex::kRight), c.shownRight);
    }
    index_->SetAreas(2, 4, 5);
    index_->Step();
    EXPECT_EQ(index_->GetShownArea(UIAdventureIndex::kLeft), -1) << "the sides alone do not refresh";
    index_->SetAreas(-1, -1, -1);
    index_->Step();
    EXPECT_STREQ(index_->GetSlotPattern(), "PRM_sub3") << "no middle area keeps the slots as they were";
    EXPECT_EQ(index_->GetShownArea(UIAdventureIndex::kMiddle), -1);
}

// The key hints follow the device the player touched last.
TEST_F(UIAdventureIndexTest, TheHintsFollowTheLastDevice) {
    for (const uint32_t device : {1u, 0u, 1u}) {
        app::input::MsgChangeLastInputDevice changed(device);
        EXPECT_TRUE(index_->DispatchMessage(changed));
        EXPECT_EQ(index_->IsKeyboardHints(), device == 1);
    }
}

}  // namespace
}  // namespace app::ui
