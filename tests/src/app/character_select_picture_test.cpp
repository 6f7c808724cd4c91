// Character select drawn with four panels: one person and three computers, player 0 decided
// and its input handed on to player 1, whose cursor has moved; drawn by the legacy 2D layer on
// the GL device and compared with its golden image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='CharacterSelectPicture*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_layer.h"
#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/screen_game.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace character_select_picture {

namespace button = Input::button;

class CharacterSelectPicture : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        TaskManager::Init();
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &gameHeap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        world_.Create(&gameHeap_, false);
    }

    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        world_.Destroy();
        if (holder_ != nullptr) rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
        LegacyScreenPicture::TearDown();
    }

    void SetFourPlayers() {
        GameState::MatchSettings settings = *GetGameState();
        settings.playContext = 0;
        settings.gameKind = 0;
        settings.link = 0;
        settings.localPlayerIndex = 0;
        settings.playerCount = 4;
        SetMatchSettings(&settings);
        SetPlayerCount(4);
        const uint8_t characters[] = {0, 3, 2, 24};
        for (uint32_t i = 0; i < 4; ++i) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&i);
            setup.control = static_cast<uint16_t>(i == 0 ? 0 : (i + 1) << 3);
            setup.characterId = characters[i];
            SetPlayerSetup(&i, &setup);
        }
    }

    // The screen's objects, then the legacy tasks and their draw objects, as a frame runs them.
    void Frame() {
        const auto& objects = world_.Game()->GetLayer(app::ui::kCharacterSelectLayer)->GetObjects();
        rk::game::StepTiming timing;
        timing.deltaTime = 1.0f / 60.0f;
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            if (!objects[i]->IsKilled()) objects[i]->Update(timing, 0);
        }
        input_.EndFrame();
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void Press(uint32_t mask) {
        input_.Press(0, mask);
        for (int i = 0; i < 4; ++i) Frame();
    }

    test_support::CountingAllocator gameHeap_;
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
    app_picture::ScreenGame world_;
    app::ui::test::PadInput input_;
    app::ui::test::RecordingSound sound_;
};

TEST_F(CharacterSelectPicture, FourPanelsWithTheFirstDecided) {
    SetFourPlayers();
    auto* screen = static_cast<app::ui::UICharacterSelect*>(app::ui::UICharacterSelect::Create(&gameHeap_));
    screen->SetInput(&input_);
    screen->SetSound(&sound_);
    world_.Game()->AddGameObject(screen);
    for (int i = 0; i < 6 && screen->GetState() != app::ui::UICharacterSelect::kStateSelect; ++i) Frame();
    ASSERT_EQ(screen->GetState(), app::ui::UICharacterSelect::kStateSelect);
    Press(button::kRight);
    Press(button::kDecide);
    Press(button::kDown);
    ASSERT_TRUE(screen->GetGrid()->GetUser(1).active) << "player 1 is chosen for by the first input";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("character_select_four_panels"), "");
}

}  // namespace character_select_picture
