#include "src/ui/outgameobject/network_connecting_icon.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Icon = TNetworkConnectingIcon;

// The icon without its layout: its animations end at once.
class NetworkConnectingIconTest : public rk::ui::test::UiGameWorld {
protected:
    Icon* Make() {
        auto* icon = static_cast<Icon*>(Icon::Create(&heap_));
        game_->AddGameObject(icon);
        return icon;
    }
    void Frame(Icon* icon) { icon->Update(rk::game::StepTiming{kFrame}, 1); }
};

TEST_F(NetworkConnectingIconTest, OpensOnTheOpenWordAndHidesAfterTheClose) {
    EXPECT_TRUE(IsNetworkConnectingIconHidden(game_)) << "no icon counts as hidden";
    Icon* icon = Make();
    EXPECT_TRUE(IsNetworkConnectingIconHidden(game_));
    SendNetworkConnectionOpen(game_);
    EXPECT_EQ(icon->GetState(), Icon::kShown);
    EXPECT_FALSE(IsNetworkConnectingIconHidden(game_));
    Frame(icon);
    EXPECT_TRUE(icon->GetIcon()->IsOpen());
    SendNetworkConnectionClose(game_);
    EXPECT_EQ(icon->GetState(), Icon::kClosing);
    EXPECT_FALSE(IsNetworkConnectingIconHidden(game_)) << "still leaving";
    Frame(icon);
    EXPECT_EQ(icon->GetState(), Icon::kHidden);
    EXPECT_FALSE(icon->GetIcon()->IsOpen());
    EXPECT_TRUE(IsNetworkConnectingIconHidden(game_));
}

TEST_F(NetworkConnectingIconTest, ACloseWhileHiddenOrASecondOpenChangesNothing) {
    Icon* icon = Make();
    SendNetworkConnectionClose(game_);
    Frame(icon);
    EXPECT_EQ(icon->GetState(), Icon::kHidden);
    SendNetworkConnectionOpen(game_);
    Frame(icon);
    SendNetworkConnectionOpen(game_);
    Frame(icon);
    EXPECT_EQ(icon->GetState(), Icon::kShown);
    EXPECT_TRUE(icon->GetIcon()->IsOpen());
    SendNetworkConnectionClose(game_);
    SendNetworkConnectionClose(game_);
    Frame(icon);
    EXPECT_EQ(icon->GetState(), Icon::kHidden);
}

}  // namespace
}  // namespace app::ui
