#include "src/overlay/system/system_startup_task.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_manager.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/game_state.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/storage.h"
#include "src/ui/mouse/ui_mouse_cursor.h"
#include "src/ui/outgameobject/network_connecting_icon.h"
#include "src/ui/outgameobject/save_icon.h"

SystemStartupTask* CreateSystemStartupTask(const StartupSetup& setup) { return new SystemStartupTask(setup); }

void ShutdownSystemTasks() {
    SaveIcon::Destroy();
    DataBin::ResetOpenResult();
    Storage::Update();
}

SystemStartupTask::SystemStartupTask(const StartupSetup& setup) : TaskBase(0, nullptr), setup_(setup) {}

void SystemStartupTask::Update() {
    switch (state_) {
        case State::kStart: {
            GameState::Reset();
            MakeIndicators();
            PlatformStartupSaveTask::Setup save;
            save.manager = setup_.manager;
            save.allocator = setup_.allocator;
            save.answerer = setup_.answerer;
            save.answererContext = setup_.answererContext;
            save.quitCode = setup_.quitCode;
            save.waitForWorkers = setup_.waitForWorkers;
            platform_ = PlatformStartupTask::Create(this, save);
            state_ = State::kWaitPlatform;
            break;
        }
        case State::kWaitPlatform:
            if (platform_ != nullptr && platform_->IsDone()) {
                TaskBase::Kill(platform_);
                platform_ = nullptr;
                state_ = State::kSettle;
            }
            break;
        case State::kSettle:
            // One frame for the platform start-up's tasks to go.
            state_ = State::kBeginScenes;
            break;
        case State::kBeginScenes:
            BeginScenes();
            TaskBase::Kill(this);
            break;
    }
}

// Each indicator is made once: another start-up of the same game keeps the ones it finds.
// They live for the whole run, on the resident heap where there is one.
void SystemStartupTask::MakeIndicators() {
    rk::game::GameManager* manager = setup_.manager;
    if (manager == nullptr) return;
    qel::fnd::IAllocator* allocator = app::fnd::GetResidentAllocator();
    if (allocator == nullptr) allocator = setup_.allocator != nullptr ? setup_.allocator : rk::fnd::GetGlobalAllocator();
    if (allocator == nullptr) return;
    if (!app::ui::HasNetworkConnectingIcon(manager)) {
        if (rk::game::GameObject* icon = app::ui::TNetworkConnectingIcon::Create(allocator)) manager->AddGameObject(icon);
    }
    if (app::ui::FindMouseCursor(manager) == nullptr) {
        if (rk::game::GameObject* cursor = app::ui::UIMouseCursor::Create(allocator)) manager->AddGameObject(cursor);
    }
}

// The colour filter takes the saved settings (a saved strength of 0 stands for full) before
// the first scene.
void SystemStartupTask::BeginScenes() {
    // The save icon comes once the save is in: the start-up's own reading and first writing
    // of the save are not a save the player is shown.
    (void)SaveIcon::Create();
    ColorUniversalManager::ApplySavedSettings();
    if (setup_.firstScene != StartupSetup::kNoFirstScene) SceneSequence::Init(setup_.firstScene);
    if (setup_.finished != nullptr) setup_.finished(setup_.finishedContext);
}
