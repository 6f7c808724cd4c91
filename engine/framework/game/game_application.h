#pragma once
#include <cstdint>

#include "engine/framework/game/step_timing.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {

class GameManager;
class GameStepRunner;

// The application of a game built on the game-object model: creates and destroys the game
// world, runs one game step per frame through its step runner and offers a per-step hook.
class GameApplication {
public:
    explicit GameApplication(qel::fnd::IAllocator* allocator);
    virtual ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    [[nodiscard]] static GameApplication* GetInstance();

    // The game-object system, then the game manager. The manager stays null when it
    // cannot be allocated.
    virtual void CreateGameWorld();
    virtual void DestroyGameWorld();
    // Called by the step runner at the start of every frame in which a step runs.
    virtual void OnGameStep(const StepTiming& timing);

    // Delivers the engine's and the manager's messages and ticks the runner.
    void UpdateGame(const StepTiming& timing);

    void SetStepRunner(GameStepRunner* runner);
    [[nodiscard]] GameStepRunner* GetStepRunner() const { return runner_; }
    [[nodiscard]] GameManager* GetGameManager() const { return manager_; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }

    // Where the manager is allocated; the engine heap when the application sets none.
    void SetManagerAllocator(qel::fnd::IAllocator* allocator) { managerAllocator_ = allocator; }

private:
    qel::fnd::IAllocator* allocator_;
    qel::fnd::IAllocator* managerAllocator_ = nullptr;
    GameManager* manager_ = nullptr;
    GameStepRunner* runner_ = nullptr;
};

}  // namespace rk::game
