#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/game_start_effect_base_task.h"
#include "src/overlay/gumo2p/effect/info_boost_effect_task.h"

namespace KloGumo::P2P {

// The mixed match's call at the start of every game: the "ui_call" scene with the call's two
// sounds (the second once the countdown has run out), then the boost information. It never
// holds the match.
class GameStartEffectTask final : public Gumo::P2P::GameStartEffectBaseTask {
public:
    static constexpr float kSecondCallDelay = 100.0f;
    static constexpr uint32_t kCallSound = 22;
    static constexpr uint32_t kSecondCallSound = 23;

    GameStartEffectTask(TaskBase* scene, rk::game::GameManager* game);

    void Update() override;
    // One frame at a time step; false once the call has ended (the task is then killed).
    bool Step(float timeStep);

    [[nodiscard]] float GetSecondCallDelay() const { return secondCallDelay_; }

private:
    float secondCallDelay_ = kSecondCallDelay;
};

// The mixed match's boost information after the start call: the blob match's notices over
// the display slot of every handicapped player, in the form of the rules the player plays.
class InfoBoostEffectTask final : public Gumo::P2P::InfoBoostEffectTask {
public:
    using Gumo::P2P::InfoBoostEffectTask::InfoBoostEffectTask;
};

}  // namespace KloGumo::P2P
