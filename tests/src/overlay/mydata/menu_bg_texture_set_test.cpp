// The menu background's texture set the screens keep: the player-data screens make it for
// every screen that asks, and without them a screen gets an empty one.
#include "src/overlay/mydata/menu_bg_texture_set.h"

#include <gtest/gtest.h>

#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/ui/outgame_context.h"

namespace app::ui {
namespace {

TEST(MenuBgTextureSet, ThePlayerDataScreensMakeTheSetScreensAskFor) {
    OutgameContext context;
    OutgameContextScope scope(&context);
    EXPECT_EQ(dynamic_cast<MenuBgTextureSet*>(CreatePersistentMenuBg().get()), nullptr);
    EXPECT_NE(CreatePersistentMenuBg(), nullptr) << "an empty set without the player-data screens";
    RegisterPlayerDataScreens();
    const std::unique_ptr<PersistentMenuBg> set = CreatePersistentMenuBg();
    ASSERT_NE(dynamic_cast<MenuBgTextureSet*>(set.get()), nullptr);
    for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
}

}  // namespace
}  // namespace app::ui
