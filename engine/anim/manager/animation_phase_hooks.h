#pragma once

#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_step_runner.h"

namespace rk::anim {

class AnimationManager;

// The animation system's part of the game step: it runs between the update phases and keeps
// the game manager's animation manager service (of that class or a derived one) while the
// manager has one. The components evaluate themselves in their own phases, so the phase
// work only asks whether a service is there.
class AnimationPhaseHooks final : public game::GameStepPhaseHooks,
                                  public game::GameManagerListener {
public:
    AnimationPhaseHooks(qel::fnd::IAllocator* allocator, game::GameManager* manager);
    ~AnimationPhaseHooks() override;

    void AfterPhase0(const game::GameGroupContext& context) override;
    void AfterPhase1(const game::GameGroupContext& context) override;

    void OnServiceAdded(game::GameService* service) override;
    void OnServiceRemoved(game::GameService* service) override;
    void OnGameManagerDestroyed(game::GameManager* manager) override;

    [[nodiscard]] AnimationManager* GetService() const { return service_; }
    [[nodiscard]] game::GameManager* GetManager() const { return manager_; }

private:
    game::GameManager* manager_;
    AnimationManager* service_ = nullptr;
};

}  // namespace rk::anim
