#pragma once
#include <cstdint>

#include "src/game/mode/match_sound_output.h"

namespace Sound {

// The match's sound calls on the application's front end: effects by cue id, voices on the
// player's voice slot, music slots.
class MatchSoundOutput final : public Gumo::IMatchSoundOutput {
public:
    // The front end's serial as the match keeps it; -1 when nothing was played.
    int32_t PlaySe(uint32_t cue, uint8_t paramB, uint32_t argument, uint8_t paramA, uint8_t volume) override;
    void StopSe(int32_t handle, uint32_t fade) override;
    void PlayVoice(uint32_t playerIndex, uint8_t character, uint32_t voice, bool variant) override;
    [[nodiscard]] bool IsVoicePlaying(uint32_t playerIndex) const override;
    void PlayBgmFrom(uint32_t slot, uint32_t fade, float startSeconds) override;
    [[nodiscard]] float GetBgmTime(uint32_t slot) const override;
    void StopBgm(uint32_t slot, uint32_t fade) override;
    void PauseBgm(uint32_t slot, bool pause) override;
    // A slot is ready while its music plays.
    [[nodiscard]] bool IsBgmReady(uint32_t slot) const override;
};

}  // namespace Sound
