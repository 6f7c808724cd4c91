#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
}

// The demonstration scene: sets up an unattended computer match of the next demo entry, moves
// the session's demo index on and goes to the match scene, fading the screen in meanwhile.
class DemoPlay final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint16_t kFadeFrames = 16;

    explicit DemoPlay(TaskBase* parent);
    void Update() override;

    [[nodiscard]] bool HasStarted() const { return started_ != 0; }

private:
    uint8_t started_ = 0;
};

// The word the demos draw their characters and levels from, set once by the program.
void SeedDemoPlay(uint32_t seed);

[[nodiscard]] TaskBase* CreateDemoPlay(TaskBase* parent, rk::game::GameManager* manager);
