#pragma once
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/gumo2p/match_ability_hud.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui {

class UIAbilityDuel;
class UIAbilityDuelCutin;

// The skill battle's HUD as a drawn match holds it: the HUD object and the skill cut-ins in the
// match's game, fed the battle's announcements; the objects go with it.
class AbilityDuelMatchHud final : public Gumo::P2P::MatchAbilityHud {
public:
    static std::unique_ptr<Gumo::P2P::MatchAbilityHud> Make(TaskBase* owner, rk::game::GameManager* game,
                                                           const Gumo::P2P::MatchAbilityHudSetup& setup);
    static void AddTo(Gumo::P2P::MatchPartMakers& makers);

    AbilityDuelMatchHud(UIAbilityDuel* hud, UIAbilityDuelCutin* cutin);
    ~AbilityDuelMatchHud() override;

    void Post(const Ability::GameMode::AbilityNotice& notice) override;
    // The HUD object, null once it is gone.
    [[nodiscard]] UIAbilityDuel* GetHud() const;
    // The skill cut-ins, null once they are gone.
    [[nodiscard]] UIAbilityDuelCutin* GetCutin() const;

private:
    rk::game::GameObjectHandle hud_;
    rk::game::GameObjectHandle cutin_;
};

}  // namespace app::ui
