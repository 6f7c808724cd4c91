// The story's staff roll drawn from its layout and its backgrounds in the game image, part way
// through the first background, by the UI manager in the main pipeline's HUD group at
// 640 x 360, and compared with a golden image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='StaffRollPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/game/param/staff_roll_param.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/adventure/adventure_staff_roll.h"
#include "src/overlay/mydata/mydata_kansyou.h"
#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "tests/src/app/layout_screen_picture.h"

namespace staff_roll_picture {

using app::adventure::StaffRoll::AdventureStaffRoll;
using app::adventure::StaffRoll::AdventureStaffRollBase;

class StaffRollPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        TaskManager::Init();
    }
    void TearDown() override {
        if (SceneSequence::IsInitialised()) {
            (void)SceneSequence::SetSceneTaskCreator(app::adventure::StaffRoll::kStaffRollScene, nullptr);
            SceneSequence::Shutdown();
        }
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        ScreenFade::SetBrightness(0, 0.0f);
        LayoutScreenPicture::TearDown();
    }

    // A frame of the roll and of the objects it has made.
    void RollFrame(AdventureStaffRoll& roll) {
        roll.Exec();
        for (rk::game::GameObject* object :
             std::initializer_list<rk::game::GameObject*>{roll.GetObject(), roll.GetBackground()}) {
            if (object != nullptr && std::find(objects_.begin(), objects_.end(), object) == objects_.end()) {
                objects_.push_back(object);
            }
        }
        Frames(1);
    }
};

// Part way through the first background: the stage behind, the two portraits on the right,
// the black plate on the left with the first lines rolling up it.
TEST_F(StaffRollPicture, TheRollPartWayThroughItsFirstBackground) {
    auto* roll = new AdventureStaffRoll(nullptr, world_.Game());
    roll->Init();
    roll->Begin();
    for (int i = 0; i < 200 && roll->GetState() == AdventureStaffRollBase::kStateLoading; ++i) RollFrame(*roll);
    ASSERT_EQ(roll->GetState(), AdventureStaffRollBase::kStatePlay) << "the roll's data is in the game image";
    ASSERT_NE(roll->GetParam(), nullptr);
    ASSERT_NE(roll->GetScene(), nullptr);
    // The timeline is laid against the layout's animations, counted in frames: the title's
    // 240, less the 60 the first background comes in before the title's end.
    EXPECT_EQ(roll->GetTimeline().firstBackground, roll->GetTimeline().title + 240u - 60u);
    while (roll->GetFrame() < 1500 && roll->GetState() == AdventureStaffRollBase::kStatePlay) RollFrame(*roll);
    EXPECT_EQ(roll->GetBackgroundIndex(), 0u);
    ASSERT_NE(roll->GetNameManager(), nullptr);
    EXPECT_GE(roll->GetNameManager()->GetUsedSlotCount(), 2u);
    EXPECT_FALSE(roll->IsStalled());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("staff_roll_part_way"), "");
}

// A sound test that plays nothing.
class QuietGallerySound final : public app::ui::GallerySound {
public:
    void PlayMusic(uint32_t) override {}
    void PlayEffect(uint32_t) override {}
    void PlayVoice(uint32_t, uint32_t, bool) override {}
    void FadeOutMusic() override {}
    void RestoreMenuMusic() override {}
    bool IsMusicIndexUnlocked(uint32_t) override { return true; }
    bool IsCharacterSelectable(int32_t) override { return true; }
};

// The roll the scene sequence is playing, once it has made it.
AdventureStaffRoll* WaitForTheRoll(rk::game::GameManager* game) {
    for (int i = 0; i < 60; ++i) {
        if (auto* roll = dynamic_cast<AdventureStaffRoll*>(SceneSequence::GetSceneTask())) return roll;
        SceneSequence::Update(game);
        TaskManager::Execute();
    }
    return nullptr;
}

// The gallery's story page: decide on the staff roll's row fades the gallery out and plays
// the roll; decide during the roll ends it, and the scene the gallery was shown in comes back.
TEST_F(StaffRollPicture, TheGallerysStaffRollRowPlaysTheRollAndComesBack) {
    namespace action = app::ui::menu_action;
    using Tab = app::ui::MydataKansyou_BGM_ADV_Tab;
    SceneSequence::Init(SceneSequence::kSceneMainMenu);
    AdventureStaffRoll::Register();
    QuietGallerySound sound;
    app::ui::MydataKansyouObject::ResetRememberedState();
    auto* gallery = static_cast<app::ui::MydataKansyouObject*>(app::ui::MydataKansyouObject::Create(&heap_));
    gallery->SetSound(&sound);
    Add(gallery);
    Frames(20);
    auto press = [&](uint32_t slot) {
        gallery->Step(1u << slot);
        Frames(1);
        gallery->Step(0);
        Frames(1);
    };
    press(action::kRight);
    press(action::kAdvance);
    press(action::kDown);
    press(action::kDown);
    ASSERT_EQ(gallery->GetState().cursor, Tab::kStaffRollRow);
    press(action::kAdvance);
    EXPECT_EQ(gallery->GetNotice(), nullptr);
    ASSERT_TRUE(gallery->IsLeavingToStory());
    for (int i = 0; i < 40 && SceneSequence::GetRequestedScene() != app::adventure::StaffRoll::kStaffRollScene; ++i) Frames(1);
    ASSERT_EQ(SceneSequence::GetRequestedScene(), app::adventure::StaffRoll::kStaffRollScene);
    AdventureStaffRoll* roll = WaitForTheRoll(world_.Game());
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(SceneSequence::GetCurrentScene(), app::adventure::StaffRoll::kStaffRollScene);
    for (int i = 0; i < 200 && roll->GetState() != AdventureStaffRollBase::kStatePlay; ++i) TaskManager::Execute();
    ASSERT_EQ(roll->GetState(), AdventureStaffRollBase::kStatePlay);
    for (int i = 0; i < 30; ++i) TaskManager::Execute();
    roll->PressButtons(AdventureStaffRollBase::kSkipButtons);
    for (int i = 0; i < 120 && SceneSequence::GetCurrentScene() != SceneSequence::kSceneMainMenu; ++i) {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Update(world_.Game());
    }
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneMainMenu) << "the roll pops back to the menus";
    EXPECT_EQ(dynamic_cast<AdventureStaffRoll*>(SceneSequence::GetSceneTask()), nullptr);
}

// After the story's ending the dialogue scene puts the start of the program under the roll:
// the roll plays to its end by itself and the program starts again from there.
TEST_F(StaffRollPicture, AfterTheEndingTheRollReturnsToTheStart) {
    SceneSequence::Init(SceneSequence::kSceneMainMenu);
    AdventureStaffRoll::Register();
    SceneSequence::PushScene(SceneSequence::kSceneLogo);
    ASSERT_TRUE(SceneSequence::ChangeSceneUnwind(app::adventure::StaffRoll::kStaffRollScene));
    AdventureStaffRoll* roll = WaitForTheRoll(world_.Game());
    ASSERT_NE(roll, nullptr);
    const int limit = 20000;
    int frames = 0;
    for (; frames < limit && SceneSequence::GetCurrentScene() != SceneSequence::kSceneLogo; ++frames) {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Update(world_.Game());
    }
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneLogo);
    // The music's 150 seconds, the black before it and the hold after it.
    EXPECT_GT(frames, 9000);
}

}  // namespace staff_roll_picture
