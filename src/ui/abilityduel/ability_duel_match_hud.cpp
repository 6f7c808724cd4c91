#include "src/ui/abilityduel/ability_duel_match_hud.h"

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/abilityduel/ui_ability_duel.h"
#include "src/ui/abilityduel/ui_ability_duel_cutin.h"

namespace app::ui {
namespace {

UIAbilityDuelCutin* MakeCutin(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup) {
    auto* cutin = static_cast<UIAbilityDuelCutin*>(UIAbilityDuelCutin::Create(game->GetAllocator()));
    if (cutin == nullptr) return nullptr;
    for (uint32_t side = 0; side < Gumo::P2P::MatchAbilityHudSetup::kSides; ++side) {
        const auto player = static_cast<uint8_t>(side);
        cutin->SetSide(player, setup.sides[side].displayIndex);
        UIAbilityDuelCutin::Deck deck;
        deck.characters = setup.sides[side].members;
        cutin->SetDeck(player, deck);
    }
    game->AddGameObject(cutin);
    return cutin;
}

}  // namespace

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
    return std::make_unique<AbilityDuelMatchHud>(hud, MakeCutin(game, setup));
}

void AbilityDuelMatchHud::AddTo(Gumo::P2P::MatchPartMakers& makers) { makers.abilityHud = &AbilityDuelMatchHud::Make; }

AbilityDuelMatchHud::AbilityDuelMatchHud(UIAbilityDuel* hud, UIAbilityDuelCutin* cutin) : hud_(hud), cutin_(cutin) {}

AbilityDuelMatchHud::~AbilityDuelMatchHud() {
    if (rk::game::GameObject* object = hud_.Get()) object->Kill();
    if (rk::game::GameObject* object = cutin_.Get()) object->Kill();
}

void AbilityDuelMatchHud::Post(const Ability::GameMode::AbilityNotice& notice) {
    if (UIAbilityDuel* hud = GetHud()) hud->OnNotice(notice);
    if (UIAbilityDuelCutin* cutin = GetCutin()) cutin->OnNotice(notice);
}

UIAbilityDuelCutin* AbilityDuelMatchHud::GetCutin() const {
    return cutin_.IsAlive() ? static_cast<UIAbilityDuelCutin*>(cutin_.Get()) : nullptr;
}

UIAbilityDuel* AbilityDuelMatchHud::GetHud() const {
    return hud_.IsAlive() ? static_cast<UIAbilityDuel*>(hud_.Get()) : nullptr;
}

}  // namespace app::ui
