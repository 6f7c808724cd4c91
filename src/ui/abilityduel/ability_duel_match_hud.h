#pragma once
#include <array>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/gumo2p/match_ability_hud.h"
#include "src/ui/abilityduel/ability_eff_view.h"
#include "src/ui/abilityduel/ability_duel_status.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui {

class UIAbilityDuel;
class UIAbilityDuelCutin;
class UIAbilityDuelBossBattleHP;
class UIAbilityDuelMission;
class UIAbilityDuelSkillNameBalloon;
class UIAbilityDuelChanceTimer;
class UIAbilityDuelMissionChance;
class UIAbilityEff;

// The skill battle's HUD as a drawn match holds it: the HUD object, the skill cut-ins and (in
// the boss battle) the team members' panels in the match's game, fed the battle's announcements; the objects go with it.
class AbilityDuelMatchHud final : public Gumo::P2P::MatchAbilityHud {
public:
    static std::unique_ptr<Gumo::P2P::MatchAbilityHud> Make(TaskBase* owner, rk::game::GameManager* game,
                                                           const Gumo::P2P::MatchAbilityHudSetup& setup);
    static void AddTo(Gumo::P2P::MatchPartMakers& makers);

    AbilityDuelMatchHud(UIAbilityDuel* hud, UIAbilityDuelCutin* cutin);
    ~AbilityDuelMatchHud() override;

    void Post(const Ability::GameMode::AbilityNotice& notice) override;
    // The skill rules show their effects over players 0 and 1 through the effect objects.
    Ability::SkillEffectView* GetSkillEffectView(uint8_t player) override;
    // The HUD object, null once it is gone.
    [[nodiscard]] UIAbilityDuel* GetHud() const;
    // The skill cut-ins, null once they are gone.
    [[nodiscard]] UIAbilityDuelCutin* GetCutin() const;
    // The boss battle's member panels (boss battles only), null once they are gone.
    [[nodiscard]] UIAbilityDuelBossBattleHP* GetBossHp() const;
    // A story stage's mission display (stages with a mission only), null once it is gone.
    [[nodiscard]] UIAbilityDuelMission* GetMission() const;
    // A player's skill-name balloon (players 0 and 1), null once it is gone.
    [[nodiscard]] UIAbilityDuelSkillNameBalloon* GetBalloon(uint32_t player) const;
    // The boss battle's chance-time countdown (boss battles only), null once it is gone.
    [[nodiscard]] UIAbilityDuelChanceTimer* GetChanceTimer() const;
    // The boss battle's chance-time task window (boss battles only), null once it is gone.
    [[nodiscard]] UIAbilityDuelMissionChance* GetMissionChance() const;
    // The skill effects over a player's field (players 0 and 1), null once they are gone.
    [[nodiscard]] UIAbilityEff* GetSkillEffect(uint32_t player) const;

private:
    void PostToBossHp(UIAbilityDuelBossBattleHP& boss, const Ability::GameMode::AbilityNotice& notice);

    rk::game::GameObjectHandle hud_;
    rk::game::GameObjectHandle cutin_;
    rk::game::GameObjectHandle bossHp_;
    rk::game::GameObjectHandle mission_;
    rk::game::GameObjectHandle revivalCount_;
    rk::game::GameObjectHandle chanceTimer_;
    rk::game::GameObjectHandle chanceBalloon_;
    rk::game::GameObjectHandle chanceChain_;
    rk::game::GameObjectHandle missionChance_;
    std::array<rk::game::GameObjectHandle, 2> balloons_{};
    std::array<rk::game::GameObjectHandle, 2> skillEffects_{};
    std::array<AbilityEffView, 2> skillEffectViews_{};
    AbilityDuelModeStatus status_;
    AbilityDuelMatchCues cues_;
};

}  // namespace app::ui
