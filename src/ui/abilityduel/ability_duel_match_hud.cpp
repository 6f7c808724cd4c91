#include "src/ui/abilityduel/ability_duel_match_hud.h"

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/abilityduel/ui_ability_duel.h"

namespace app::ui {

std::unique_ptr<Gumo::P2P::MatchAbilityHud> AbilityDuelMatchHud::Make(TaskBase* /*owner*/, rk::game::GameManager* game,
                                                                     const Gumo::P2P::MatchAbilityHudSetup& setup) {
    if (game == nullptr) {
        rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
        game = application != nullptr ? application->GetGameManager() : nullptr;
    }
    if (game == nullptr) return nullptr;
    auto* hud = static_cast<UIAbilityDuel*>(UIAbilityDuel::Create(game->GetAllocator()));
    if (hud == nullptr) return nullptr;
    UIAbilityDuel::Setup hudSetup;
    hudSetup.param = setup.param;
    for (uint32_t side = 0; side < Gumo::P2P::MatchAbilityHudSetup::kSides; ++side) {
        hudSetup.sides[side].skillLess = setup.sides[side].skillLess;
        hudSetup.sides[side].keyIcons = setup.sides[side].keyIcons;
        hud->SetSide(static_cast<uint8_t>(side), setup.sides[side].displayIndex);
    }
    hud->SetSetup(hudSetup);
    game->AddGameObject(hud);
    return std::make_unique<AbilityDuelMatchHud>(hud);
}

void AbilityDuelMatchHud::AddTo(Gumo::P2P::MatchPartMakers& makers) { makers.abilityHud = &AbilityDuelMatchHud::Make; }

AbilityDuelMatchHud::AbilityDuelMatchHud(UIAbilityDuel* hud) : hud_(hud) {}

AbilityDuelMatchHud::~AbilityDuelMatchHud() {
    if (rk::game::GameObject* object = hud_.Get()) object->Kill();
}

void AbilityDuelMatchHud::Post(const Ability::GameMode::AbilityNotice& notice) {
    if (UIAbilityDuel* hud = GetHud()) hud->OnNotice(notice);
}

UIAbilityDuel* AbilityDuelMatchHud::GetHud() const {
    return hud_.IsAlive() ? static_cast<UIAbilityDuel*>(hud_.Get()) : nullptr;
}

}  // namespace app::ui
