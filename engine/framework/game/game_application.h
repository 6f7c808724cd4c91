#pragma once
#include <cstdint>

#include "engine/framework/app/application.h"
#include "engine/framework/game/step_timing.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {

class GameManager;
class GameStepRunner;

// The application of a game built on the game-object model: creates and destroys the game
// world (the game-object system and the game manager), runs one game step per frame through
// its step runner and offers a per-step hook to the concrete application.
class GameApplication : public rk::fw::Application {
public:
    GameApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context);
    ~GameApplication() override;

    [[nodiscard]] static GameApplication* GetInstance();

    // The game-object system (a previous one is destroyed first), then the game manager on
    // the engine heap. The manager stays null when it cannot be allocated.
    void CreateGameWorld() override;
    // Stops the runner's jobs, releases the manager (which removes every object and
    // service) and destroys the game-object system.
    void DestroyGameWorld() override;
    // The engine's messages, the manager's messages, then one tick of the runner; the
    // answer is the framework's exit code (negative: keep running).
    int32_t Update() override;
    // Called by the step runner at the start of every frame in which a step runs.
    virtual void OnGameStep(const StepTiming& timing);

    void SetStepRunner(GameStepRunner* runner);
    [[nodiscard]] GameStepRunner* GetStepRunner() const { return runner_; }
    [[nodiscard]] GameManager* GetGameManager() const { return manager_; }

    // The framework's timing of the current frame as the game step sees it.
    [[nodiscard]] StepTiming GetFrameTiming() const;

private:
    GameManager* manager_ = nullptr;
    GameStepRunner* runner_ = nullptr;
};

}  // namespace rk::game
