#pragma once

#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_step_runner.h"

namespace rk::anim {

// The animation system's part of the game step: it runs between the update phases and
// keeps the animation manager service while the game manager has one. There is no animation
// manager yet, so it keeps no service and its phase work does nothing.
class AnimationPhaseHooks final : public game::GameStepPhaseHooks,
                                  public game::GameManagerListener {
public:
    AnimationPhaseHooks(qel::fnd::IAllocator* allocator, game::GameManager* manager);
    ~AnimationPhaseHooks() override;

    void AfterPhase0(const game::GameGroupContext& context) override { (void)context; }
    void AfterPhase1(const game::GameGroupContext& context) override { (void)context; }

    void OnServiceAdded(game::GameService* service) override { (void)service; }
    void OnServiceRemoved(game::GameService* service) override { (void)service; }
    void OnGameManagerDestroyed(game::GameManager* manager) override;

private:
    game::GameManager* manager_;
};

}  // namespace rk::anim
