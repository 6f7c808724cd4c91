// The story map's help guide under the pointer: the guide of the game image laid out in its
// fonts, a touch shape over each button's name, and a click on a name doing what its key does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_device.h"
#include "engine/ui/collision/ui_shape.h"
#include "src/game/state/game_state.h"
#include "src/overlay/adventure/adventure_map.h"
#include "src/overlay/adventure/adventure_map_route.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/system/task_manager.h"
#include "src/ui/adventure/ui_adventure_field.h"
#include "src/ui/adventure/ui_adventure_index.h"
#include "src/ui/adventure/ui_adventure_shortcut.h"
#include "src/ui/adventure/ui_unlock.h"
#include "src/ui/adventure/ui_adventure_area_intro.h"
#include "tests/src/app/fresh_story.h"
#include "tests/src/app/touch_screen_picture.h"

namespace story_map_touch {

using app::adventure::AdventureMap;
using app::adventure::MapStage;
using app::ui::UIAdventureField;

class StoryMapTouchTest : public app_picture::TouchScreenPicture {
protected:
    void SetUp() override {
        TouchScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        // A story whose first stage is cleared, its news told and its area's banner shown.
        if (AdventureStageProgress* progress = app_picture::StartStoryAfresh()) {
            progress[0].flags |= static_cast<uint16_t>(app::adventure::kProgressCleared | (2u << 1));
        }
        if (SaveMainBlock* save = GetPrimarySaveMain()) reinterpret_cast<uint8_t*>(save)[424 + 2600] = 0x3F;
        app::adventure::WriteMapPosition({});
    }
    // The save outlives the case: the next one (of any suite) finds the map never visited.
    void TearDown() override {
        app::adventure::WriteMapPosition({});
        LeaveTouchWorld();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        TouchScreenPicture::TearDown();
    }

    AdventureMap* OpenMap() {
        auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
        Add(map);
        for (rk::game::GameObject* object : std::initializer_list<rk::game::GameObject*>{
                 map->GetField(), map->GetIndex(), map->GetShortcut(), map->GetAreaIntro(), map->GetUnlock()}) {
            if (object != nullptr) objects_.push_back(object);
        }
        return map;
    }
    // Frames until the map takes its keys and the guide's buttons are made.
    bool SettleGuide(const AdventureMap& map) {
        for (int frame = 0; frame < 60 && (!map.IsActive() || map.GetField()->AreHelpButtonsPending()); ++frame) {
            Frames(1);
        }
        return map.IsActive() && !map.GetField()->AreHelpButtonsPending();
    }
    // The guide's buttons by id, left to right.
    static std::vector<uint32_t> Ids(const UIAdventureField& field) {
        std::vector<const rk::ui::UIShape*> shapes(field.GetHelpButtons().begin(), field.GetHelpButtons().end());
        std::sort(shapes.begin(), shapes.end(),
                  [](const rk::ui::UIShape* a, const rk::ui::UIShape* b) { return Middle(a).x < Middle(b).x; });
        std::vector<uint32_t> ids;
        for (const rk::ui::UIShape* shape : shapes) ids.push_back(shape->GetKindId());
        return ids;
    }
    static const rk::ui::UIShape* Button(const UIAdventureField& field, uint32_t id) {
        for (const rk::ui::UIShape* shape : field.GetHelpButtons()) {
            if (shape->GetKindId() == id) return shape;
        }
        return nullptr;
    }
};

// On the first stage with the second one newer, the guide names the stage list, the newest
// stage, back and decide, in that order; a click on the newest stage's name moves the cursor
// there, after which the guide names three buttons; a click on back leaves the map.
TEST_F(StoryMapTouchTest, AClickOnAGuidesButtonDoesWhatItsKeyDoes) {
    app::adventure::WriteMapPosition({1, 1, 0});
    AdventureMap* map = OpenMap();
    ASSERT_EQ(map->GetCursorStage(), (MapStage{1, 1, 0, 0}));
    ASSERT_TRUE(SettleGuide(*map));
    const UIAdventureField& field = *map->GetField();
    EXPECT_EQ(Ids(field), (std::vector<uint32_t>{0, 1, 2, 3}));
    const size_t shapesBefore = collision_->GetShapes().size();

    const rk::ui::UIShape* newest = Button(field, 1);
    ASSERT_NE(newest, nullptr);
    ClickAt(Middle(newest));
    EXPECT_EQ(map->GetCursorStage(), (MapStage{1, 2, 0, 1}));
    ASSERT_TRUE(SettleGuide(*map));
    EXPECT_EQ(Ids(field), (std::vector<uint32_t>{0, 2, 3})) << "the jump is no longer on offer";
    EXPECT_EQ(collision_->GetShapes().size(), shapesBefore - 1) << "the old buttons are gone";

    const rk::ui::UIShape* back = Button(field, 2);
    ASSERT_NE(back, nullptr);
    ClickAt(Middle(back));
    EXPECT_NE(map->GetState(), AdventureMap::State::kNavigate);
    EXPECT_TRUE(map->IsCancelled());
}

}  // namespace story_map_touch
