#include "src/ui/abilityduel/ability_duel_status.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_hp_rate.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"

namespace app::ui {
namespace {

// Bits 3 to 6 of a setup's control word name its computer; none for a person.
constexpr uint16_t kComputerIdentityBits = 0x78;
// The story's battles (play context 7) keep the default key pictures.
constexpr int32_t kStoryBattleContext = 7;
// Our input layer tells no pad kinds apart: every pad takes the default pictures.
constexpr uint32_t kAnyPadType = 0;

// The pad a person's keys are read from: the first in an online match, the one the
// tournament's controller step gave it, else its own.
uint32_t SkillKeyPad(uint8_t player, const GameState::PlayerSetup& setup) {
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->link == Gumo::kLinkOnline || settings->link == Gumo::kLinkOnlineRoom) return 0;
    if (settings->playContext == Gumo::kContextTournament) return setup.padIndex;
    return player;
}

}  // namespace

bool AbilityDuelModeStatus::Read(uint8_t player, AbilityDuelPlayerStatus* out) const {
    Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    if (mode == nullptr || mode->GetMember() == nullptr) return false;
    const Ability::GameMode::AbilityManager& manager = *mode->GetMember();
    const Ability::GameMode::AbilityPlayerStatus& side = manager.Status(player);
    out->maxHp = static_cast<int32_t>(side.maxHp);
    out->hp = static_cast<int32_t>(side.hp);
    out->maxMp = static_cast<int32_t>(side.maxMp);
    out->mp = static_cast<int32_t>(side.mp);
    out->hpRate = Ability::GetHpRate(player);
    out->hpRateAfterPending = Ability::GetHpRateAfterPending(player);
    out->attackLevel = manager.GetNetBuff(player, Ability::GameMode::kStatAttack);
    out->defenceLevel = manager.GetNetBuff(player, Ability::GameMode::kStatDefence);
    for (int32_t slot = 0; slot < 3; ++slot) {
        out->coolDown[slot] = manager.GetCooldown(player, slot);
        out->cost[slot] = mode->GetMemberSkill(player, slot).costMp;
    }
    return true;
}

uint32_t AbilityDuelModeStatus::PlayerCount() const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayerCount() : 0;
}

bool AbilityDuelModeStatus::IsPlayEnded() const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr && manager->IsPlayEnded();
}

float AbilityDuelModeStatus::GetReplaySpeed() const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr && manager->IsReplayPlayback() ? manager->GetSpeed() : 0.0f;
}

bool AbilityDuelModeStatus::ReadSkillKeys(uint8_t player, AbilityDuelSkillKeys* out) const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr || manager->IsReplayPlayback()) return false;
    const Gumo::Player::GumoPlayerBase* seat = manager->GetPlayerRaw(player);
    const GameState::PlayerSetup* setup = seat != nullptr ? seat->GetSetup() : nullptr;
    if (setup == nullptr || seat->HasThink() || (setup->control & kComputerIdentityBits) != 0) return false;
    const uint32_t pad = SkillKeyPad(player, *setup);
    out->keyboard = Input::IsInitialized() && Input::IsPlayerUsingKeyboard(static_cast<int32_t>(pad));
    out->padType = kAnyPadType;
    const auto* input = dynamic_cast<const Gumo::Input::GumoInputCommon*>(seat->GetInput());
    out->configuration = input != nullptr ? static_cast<int32_t>(input->GetKeyConfigType()) : 0;
    out->storyPlay = GetGameState()->playContext == kStoryBattleContext;
    return true;
}

void AbilityDuelMatchCues::Play(const char* cue) {
    if (cue == nullptr || *cue == '\0' || !Gumo::IsMatchSoundEnabled()) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(cue);
}

}  // namespace app::ui
