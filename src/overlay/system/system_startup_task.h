#pragma once
#include <cstdint>

#include "src/game/scene_sequence.h"
#include "src/overlay/system/platform_startup_task.h"
#include "src/system/task_base.h"

// What the owner of the program chooses for its start-up.
struct StartupSetup {
    // The first scene of the scene sequence; kNoFirstScene leaves the sequence to the owner,
    // which begins the scenes it shows itself.
    static constexpr uint32_t kNoFirstScene = SceneSequence::kNoScene;

    // The game the indicators and the message window join.
    rk::game::GameManager* manager = nullptr;
    qel::fnd::IAllocator* allocator = nullptr;
    uint32_t firstScene = SceneSequence::kSceneAttention;
    // The save start-up's answerer and exit code (PlatformStartupSaveTask::Setup).
    SaveStartup::AskPlayer answerer = nullptr;
    void* answererContext = nullptr;
    int32_t quitCode = 0;
    bool waitForWorkers = false;
    // Told once the program is playable, just before the task ends.
    void (*finished)(void* context) = nullptr;
    void* finishedContext = nullptr;
};

// Brings the program into a playable state before the first scene: resets the game state,
// makes the indicators that are always there (connecting icon, mouse cursor), runs the
// platform start-up with its save data, then makes the save icon, takes the colour filter's
// saved settings and begins the scene sequence. Nothing else runs meanwhile. A root legacy task of group 0.
class SystemStartupTask final : public TaskBase {
public:
    enum class State : uint32_t { kStart = 0, kWaitPlatform = 1, kSettle = 2, kBeginScenes = 3 };

    explicit SystemStartupTask(const StartupSetup& setup);
    void Update() override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetFirstScene() const { return setup_.firstScene; }
    // The platform start-up while it runs.
    [[nodiscard]] PlatformStartupTask* GetPlatformTask() const { return platform_; }

private:
    void MakeIndicators();
    void BeginScenes();

    StartupSetup setup_;
    State state_ = State::kStart;
    PlatformStartupTask* platform_ = nullptr;
};

// Made once by the legacy framework; null when the task cannot be made.
SystemStartupTask* CreateSystemStartupTask(const StartupSetup& setup);
// When the legacy framework goes: the save icon goes, the save storage forgets that it was
// opened and runs its pending request once.
void ShutdownSystemTasks();
