#include "src/game/mode/ability/ability_story_battle.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/game_config.h"

namespace Gumo::GameMode {

namespace {

constexpr uint32_t kStoryBattleRewardCards = 3;

const app::rfl::ItemCardParam* StoryBattleCardParams() {
    if (const app::rfl::ItemCardParam* own = ModeContext::Current().itemCardParams) return own;
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    return config ? config->GetItemCardParam() : nullptr;
}

}  // namespace

AbilityStoryBattle::AbilityStoryBattle(uint8_t localPlayer, bool drawsRewards, NoticeOut post)
    : localPlayer_(localPlayer), drawsRewards_(drawsRewards), post_(std::move(post)) {}

void AbilityStoryBattle::OnGameStart(const Ability::StoryMissionPlayers& players) {
    if (!firstGameDone_) {
        firstGameDone_ = true;
        // The match's own generator, so a replay or another machine reaches the same mission.
        if (Manager* match = Manager::GetCurrent()) skillSeed_ = match->Random(0);
        const app::rfl::AdventureCommonParam* story = app::ability::CurrentAdventureParams();
        mission_.Choose(&skillSeed_, story ? &story->missionParam : nullptr, players);
        if (drawsRewards_) DrawRewardCards();
    }
    mission_.StartGame();
}

void AbilityStoryBattle::DrawRewardCards() {
    const app::rfl::AdventureAbilityBattleDropItem* drop =
        app::ability::GetCurrentDropItem(app::ability::CurrentBossParams(), *GetGameState());
    for (int32_t side = 0; side < 2; ++side) {
        Ability::DrawItemCards(rewardSets_[static_cast<size_t>(side)], kStoryBattleRewardCards, side, &skillSeed_,
                               StoryBattleCardParams(), drop);
    }
}

void AbilityStoryBattle::OnPlayerCreated(Player::GumoPlayerBase* player) {
    if (!player || player->GetPlayerIndex() != localPlayer_) return;
    if (Field::GumoFieldBase* field = player->GetField()) field->AddListener(this);
}

void AbilityStoryBattle::OnPlayerRemoved(Player::GumoPlayerBase* player) {
    if (!player) return;
    if (Field::GumoFieldBase* field = player->GetField()) field->RemoveListener(this);
}

void AbilityStoryBattle::Step(float seconds) { Announce(mission_.Step(seconds)); }

void AbilityStoryBattle::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    if (notice.id != Ability::GameMode::kNoticeDamage || notice.player == localPlayer_ || notice.values[0] < 0) return;
    Announce(mission_.OnDamage(static_cast<uint32_t>(notice.values[0])));
}

void AbilityStoryBattle::OnChainLength(uint32_t playerIndex, uint32_t chainLength) {
    if (playerIndex == localPlayer_) Announce(mission_.OnChainLength(chainLength));
}

void AbilityStoryBattle::OnGroupErased(uint32_t playerIndex, uint32_t count) {
    if (playerIndex == localPlayer_) Announce(mission_.OnObjectsErased(count));
}

void AbilityStoryBattle::OnLinesCleared(uint32_t playerIndex, uint32_t lines) {
    if (playerIndex == localPlayer_) Announce(mission_.OnLinesCleared(lines));
}

void AbilityStoryBattle::Announce(const Ability::StoryMissionEvent& event) {
    if (event.kind == Ability::StoryMissionEvent::kNothing || !post_) return;
    Ability::GameMode::AbilityNotice notice;
    notice.player = localPlayer_;
    if (event.kind == Ability::StoryMissionEvent::kClear) {
        notice.id = Ability::GameMode::kNoticeMissionClear;
        notice.values = {static_cast<int32_t>(event.value), 0, 0, 0, 0, 0};
    } else {
        notice.id = Ability::GameMode::kNoticeMissionCountDown;
        notice.values = {static_cast<int32_t>(event.value), 0, 0, 0, 0, 0};
    }
    post_(notice);
}

}  // namespace Gumo::GameMode
