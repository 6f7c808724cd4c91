// The player-data screens from the game image, drawn by the UI manager in the main pipeline's
// HUD group at 640 x 360 with their texts, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='PlayerDataPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/overlay/mydata/mydata_player.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/overlay/mydata/profile_test_store.h"

namespace player_data_picture {

namespace action = app::ui::menu_action;

class PlayerDataPicture : public app_picture::LayoutScreenPicture {
protected:
    void Press(app::ui::MydataPlayerObject* screen, uint32_t slot) {
        screen->Step(1u << slot);
        Frames(1);
        screen->Step(0);
        Frames(1);
    }
    app::ui::profile_test::FakeProfileStore store_;
};

// The profile's character tab with the cursor on the home region, stepped once: the tab plate,
// the character's and the region's names in their plates, the arrows beside the region and its
// help text in the bar.
TEST_F(PlayerDataPicture, TheProfileWithTheRegionBeingChosen) {
    store_.main.options[0] = 4;
    store_.network.region[0] = 12;
    auto* screen = static_cast<app::ui::MydataPlayerObject*>(app::ui::MydataPlayerObject::Create(&heap_));
    screen->SetStore(&store_);
    Add(screen);
    Frames(20);
    Press(screen, action::kRight);
    Press(screen, action::kAdvance);
    Press(screen, action::kDown);
    Press(screen, action::kRight);
    Frames(20);
    ASSERT_EQ(screen->GetCurrentTab().GetRow(1).value, 13);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("player_data_profile"), "");
}

}  // namespace player_data_picture
