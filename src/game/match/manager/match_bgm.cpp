#include "src/game/match/manager/match_bgm.h"

#include <initializer_list>

#include "src/game/match/manager/match_sound_interface.h"

namespace Gumo {
namespace {

void StopSlot(IMatchSound* sound, uint32_t slot, uint32_t fade) {
    if (sound) sound->StopBgmSlot(slot, fade);
}

void PlaySlot(IMatchSound* sound, uint32_t slot, uint32_t fade) {
    if (sound) sound->PlayBgmSlot(slot, fade);
}

}  // namespace

void MatchBgm::ResetForGame() {
    stopped_ = 0;
    pauseCount_ = 0;
    hold_ = 0;
}

void MatchBgm::StopLayers(IMatchSound* sound) {
    if (stopped_) return;
    stopped_ = 1;
    for (uint32_t slot : {0u, 4u, 2u, 3u, 1u}) StopSlot(sound, slot, 0);
}

void MatchBgm::Pause(IMatchSound* sound, uint32_t fade) {
    if (stopped_) return;
    if (pauseCount_ == 0 && !(sound && sound->IsBgmSlotReady(level_))) StopSlot(sound, level_, fade);
    if (pauseCount_ < 0xFF) ++pauseCount_;
}

void MatchBgm::Resume(IMatchSound* sound, uint32_t fade) {
    if (pauseCount_ == 0 || stopped_) return;
    if (--pauseCount_ != 0) return;
    PlaySlot(sound, level_, fade);
    for (uint32_t slot : {0u, 2u, 3u, 1u}) {
        if (slot != level_) StopSlot(sound, slot, 0);
    }
}

void MatchBgm::StopForPause(IMatchSound* sound, bool force) {
    if (!selection_) return;
    if ((stopped_ || level_ == 0) && !force) return;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) StopSlot(sound, slot, kPauseStopFade);
    stopped_ = 1;
}

bool MatchBgm::BeginLevelChange(uint32_t wanted) {
    if (wanted == level_) return false;
    if (pauseCount_ != 0) {
        level_ = wanted;
        return false;
    }
    hold_ = kLevelChangeHold;
    return true;
}

void MatchBgm::SwitchLevel(IMatchSound* sound, uint32_t wanted) {
    StopSlot(sound, level_, kLevelChangeFade);
    PlaySlot(sound, wanted, kLevelChangeFade);
    level_ = wanted;
}

}  // namespace Gumo
