#include "src/ui/mainmenu/menu_bg.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_object_class.h"
#include "tests/src/system/support/game_world.h"

namespace {

using app::ui::MenuBg;

class MenuBgTest : public app_test::GameWorldTest {
protected:
    MenuBg* AddMenuBg(uint32_t first) {
        auto* background = static_cast<MenuBg*>(rk::game::GameObjectClass::Instantiate(MenuBg::GetClassRecord(), &heap));
        background->SetBackground(first);
        manager->AddGameObject(background);
        return background;
    }
};

TEST_F(MenuBgTest, MessagesSwitchOnlyToANewIndexOfTheTable) {
    MenuBg* background = AddMenuBg(0);
    EXPECT_EQ(background->GetLayer(), MenuBg::kObjectLayer);

    app::ui::MsgMenuBgDrawBg same(0);
    EXPECT_TRUE(background->OnMessage(same));
    EXPECT_EQ(background->GetBackground(), 0u);

    app::ui::MsgMenuBgDrawBg sixth(6);
    EXPECT_TRUE(background->OnMessage(sixth));
    EXPECT_EQ(background->GetBackground(), 6u);

    // Out of the table: refused, and the background stays.
    for (uint32_t index : {7u, 100u, MenuBg::kNone}) {
        app::ui::MsgMenuBgDrawBg outside(index);
        EXPECT_TRUE(background->OnMessage(outside));
        EXPECT_EQ(background->GetBackground(), 6u) << index;
        EXPECT_FALSE(background->DrawBackground(index));
    }

    app::ui::MsgMenuBgChange change;
    EXPECT_TRUE(background->OnMessage(change));
    rk::fnd::Message other(1);
    EXPECT_FALSE(background->OnMessage(other));
}

TEST_F(MenuBgTest, FirstAndLastEntriesShareAStage) {
    EXPECT_STREQ(MenuBg::GetBackgroundProject(0), MenuBg::GetBackgroundProject(6));
    EXPECT_STRNE(MenuBg::GetBackgroundProject(0), MenuBg::GetBackgroundProject(1));
    EXPECT_EQ(MenuBg::GetBackgroundProject(7), nullptr);
}

}  // namespace
