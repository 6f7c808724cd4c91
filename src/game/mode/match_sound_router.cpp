#include "src/game/mode/match_sound_router.h"

#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"

namespace Gumo {

void MatchSoundRouter::PlayBgmSlot(uint32_t slot, uint32_t fade) { Gumo::PlayBgmSlot(slot, fade); }
void MatchSoundRouter::StopBgmSlot(uint32_t slot, uint32_t fade) { Gumo::StopBgmSlot(slot, fade); }
bool MatchSoundRouter::IsBgmSlotReady(uint32_t slot) const { return Gumo::IsBgmSlotReady(slot); }
bool MatchSoundRouter::IsVoicePlaying(uint32_t player) const { return Gumo::IsVoicePlaying(player); }

void MatchSoundRouter::PlayVoiceIndexed(uint32_t player, uint32_t kind, uint32_t option, uint32_t flag) {
    Gumo::PlayVoiceIndexed(static_cast<uint8_t>(player), static_cast<uint8_t>(kind), option, flag != 0);
}

int32_t MatchSoundRouter::PlaySeForPlayer(uint32_t player, uint32_t entry, uint32_t flag) {
    return Gumo::PlaySeForPlayer(player, entry, flag);
}

int32_t MatchSoundRouter::PlaySe(uint32_t sound) { return Gumo::PlaySe(sound, 0); }

void MatchSoundRouter::StopSe(int32_t soundId) {
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->StopSe(soundId, 0);
}
bool MatchSoundRouter::IsMatchSoundEnabled() const { return Gumo::IsMatchSoundEnabled(); }
void MatchSoundRouter::StepVoiceRepeat() { UpdateVoiceLayers(); }

MatchSoundRouter& GetMatchSoundRouter() {
    static MatchSoundRouter router;
    return router;
}

}  // namespace Gumo
