// The shop driven by its keys: the tabs round the tab row, buying with enough and with too few
// points, an item bought before, and the save written only when something was bought.
#include "src/overlay/mydata/mydata_shop.h"

#include <gtest/gtest.h>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_shop_items.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
constexpr uint32_t ShopSlot(uint32_t slot) { return 1u << slot; }

int g_shopWrites = 0;
bool CountShopWrite(SaveMainBlock*) {
    ++g_shopWrites;
    return true;
}

class MydataShopTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        g_shopWrites = 0;
    }
    void Open(uint32_t points) {
        record_.unlockFlags[0] = static_cast<uint8_t>(points);
        record_.unlockFlags[1] = static_cast<uint8_t>(points >> 8);
        shop_ = static_cast<MydataShopObject*>(MydataShopObject::Create(&heap_));
        shop_->SetRecord(&record_, &CountShopWrite);
        game_->AddGameObject(shop_);
    }
    void Press(uint32_t slot) {
        shop_->Step(ShopSlot(slot));
        shop_->Step(0);
    }
    // Decide on the first blob look, then yes or no in the question.
    void DecideTheFirstItem() {
        Press(action::kAdvance);
        Press(action::kAdvance);
    }

    SaveMainBlock record_{};
    MydataShopObject* shop_ = nullptr;
};

TEST_F(MydataShopTest, LeftOnTheFirstTabShowsTheSecondIconPage) {
    Open(0);
    Press(action::kLeft);
    EXPECT_EQ(shop_->GetTab().GetKind(), 4);
    EXPECT_EQ(shop_->GetTab().GetItemCount(), 35);
    Press(action::kRight);
    EXPECT_EQ(shop_->GetTab().GetKind(), 0);
}

TEST_F(MydataShopTest, EnoughPointsBuyAfterYes) {
    Open(100);
    DecideTheFirstItem();
    ASSERT_TRUE(shop_->GetPopup().IsOpen());
    EXPECT_EQ(shop_->GetPopup().GetKind(), kShopConfirm);
    EXPECT_EQ(shop_->GetPopup().GetAnswer(), MydataShop_Popup::kButtonNo) << "the question opens on no";
    Press(action::kRight);
    Press(action::kAdvance);
    ASSERT_TRUE(shop_->GetPopup().IsOpen());
    EXPECT_EQ(shop_->GetPopup().GetKind(), kShopObtained);
    EXPECT_EQ(ShopItems::Points(record_), 0u);
    EXPECT_TRUE(ShopItems::IsOwned(record_, 0, 0));
    Press(action::kAdvance);
    EXPECT_FALSE(shop_->GetPopup().IsOpen());
    // Chosen again, the item bought is not bought twice.
    Press(action::kAdvance);
    EXPECT_EQ(shop_->GetPopup().GetKind(), kShopObtained);
    Press(action::kAdvance);
    EXPECT_EQ(g_shopWrites, 0) << "written when the shop is left";
    Press(action::kBack);
    Press(action::kBack);
    EXPECT_TRUE(shop_->IsLeaving());
    EXPECT_EQ(g_shopWrites, 1);
}

TEST_F(MydataShopTest, TooFewPointsSayWhyAndBuyNothing) {
    Open(99);
    DecideTheFirstItem();
    ASSERT_TRUE(shop_->GetPopup().IsOpen());
    EXPECT_EQ(shop_->GetPopup().GetKind(), kShopShortOfPoints);
    Press(action::kAdvance);
    EXPECT_EQ(ShopItems::Points(record_), 99u);
    EXPECT_FALSE(ShopItems::IsOwned(record_, 0, 0));
    Press(action::kBack);
    Press(action::kBack);
    EXPECT_EQ(g_shopWrites, 0) << "leaving without a purchase writes nothing";
}

TEST_F(MydataShopTest, NoOrCancelBuysNothing) {
    Open(5000);
    for (const uint32_t answer : {action::kAdvance, action::kBack}) {
        DecideTheFirstItem();
        ASSERT_EQ(shop_->GetPopup().GetKind(), kShopConfirm);
        Press(answer);
        EXPECT_FALSE(shop_->GetPopup().IsOpen());
        EXPECT_EQ(ShopItems::Points(record_), 5000u);
        Press(action::kBack);
    }
}

TEST_F(MydataShopTest, TheGridLeavesUpwardFromItsTopRow) {
    Open(0);
    Press(action::kAdvance);
    Press(action::kRight);
    Press(action::kDown);
    EXPECT_EQ(shop_->GetState().cursor, 5);
    Press(action::kRight);
    Press(action::kRight);
    EXPECT_EQ(shop_->GetState().cursor, 6) << "the lower row has three";
    Press(action::kUp);
    Press(action::kUp);
    EXPECT_TRUE(shop_->GetState().tabRow);
}

}  // namespace
}  // namespace app::ui
