#pragma once
#include "src/game/match/manager/match_sound_interface.h"

namespace Gumo {

// The match manager's view of the match sound functions. The game mode registers it as the
// manager's sound while it lives.
class MatchSoundRouter final : public IMatchSound {
public:
    void PlayBgmSlot(uint32_t slot, uint32_t fade) override;
    void StopBgmSlot(uint32_t slot, uint32_t fade) override;
    bool IsBgmSlotReady(uint32_t slot) const override;
    bool IsVoicePlaying(uint32_t player) const override;
    void PlayVoiceIndexed(uint32_t player, uint32_t kind, uint32_t option, uint32_t flag) override;
    int32_t PlaySeForPlayer(uint32_t player, uint32_t entry, uint32_t flag) override;
    int32_t PlaySe(uint32_t sound) override;
    void StopSe(int32_t soundId) override;
    bool IsMatchSoundEnabled() const override;
    void StepVoiceRepeat() override;
};

[[nodiscard]] MatchSoundRouter& GetMatchSoundRouter();

}  // namespace Gumo
