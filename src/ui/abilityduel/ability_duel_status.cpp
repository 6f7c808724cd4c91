#include "src/ui/abilityduel/ability_duel_status.h"

#include "src/game/mode/ability/ability_hp_rate.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/sound/sound_front_end.h"

namespace app::ui {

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

void AbilityDuelMatchCues::Play(const char* cue) {
    if (cue == nullptr || *cue == '\0' || !Gumo::IsMatchSoundEnabled()) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(cue);
}

}  // namespace app::ui
