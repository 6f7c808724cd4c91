#pragma once
#include <cstdint>

#include "engine/framework/game/game_application.h"
#include "src/app/headless_run_limit.h"

namespace app {

class GameSequenceStandIn;

// The program's application: chooses the sound modules, starts the platform layer, builds
// the graphics object, and at start-up configures the renderer and sound, sets the frame
// rate, creates the game-step runner with its update groups and adds the top-level game
// sequence, which it advances every frame before the game step.
class MyApplication final : public rk::game::GameApplication {
public:
    static constexpr uint32_t kIconResourceId = 103;

    MyApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context);
    ~MyApplication() override;

    void Startup() override;
    void Shutdown() override;
    void ConfigureModules(rk::fw::ModuleList& list) override;
    void CreateRenderer() override;
    // Advances the game sequence, then runs the game application's update (messages, the
    // game step), whose answer is the exit code.
    int32_t Update() override;

    [[nodiscard]] GameSequenceStandIn* GetGameSequence() const { return sequence_; }

private:
    qel::fnd::IAllocator* allocator_;
    GameSequenceStandIn* sequence_ = nullptr;
    HeadlessRunLimit* headlessLimit_ = nullptr;
};

// The program's application factory.
rk::fw::Application* CreateMyApplication(rk::fw::FrameworkContext* context,
                                         qel::fnd::IAllocator* allocator);

}  // namespace app
