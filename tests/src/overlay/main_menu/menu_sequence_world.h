#pragma once

#include <cstdint>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui::test {

// The world a main-menu screen's tests run in: the game state and what the menus remember
// fresh, the task manager and the scene sequence running on the main menu's scene, the screen
// fade clear, and the main-menu sequence made and showing its first screen. A fixture that
// needs more does its own after this one's set-up and before its tear-down.
class MenuSequenceWorld : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }

    // The screen the sequence shows once it has taken the last request (back, when the
    // history is empty).
    uint32_t RequestedScreen() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryCount() == 0 ? MainMenuSeq::kScreenBack
                                                 : sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }
    // Kills a screen and takes it out of the game at once.
    void Close(rk::game::GameObject* screen) {
        screen->Kill();
        game_->RemoveKilledObjects();
    }

    MainMenuSeq* sequence_ = nullptr;
};

}  // namespace app::ui::test
