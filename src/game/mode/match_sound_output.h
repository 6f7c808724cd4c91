#pragma once
#include <cstdint>

namespace Gumo {

// What the match sound functions ask of the application's sound front end. The sound front
// end sits above the game modes, so it registers one instance here when it starts; until
// then (and in headless matches) nothing is played: effects answer no handle, no voice is
// playing and no music slot is ever ready.
class IMatchSoundOutput {
public:
    virtual ~IMatchSoundOutput() = default;
    // A sound effect by cue id with the table's two parameter bytes; answers its handle.
    virtual int32_t PlaySe(uint32_t cue, uint8_t paramB, uint32_t argument, uint8_t paramA, uint8_t volume) = 0;
    // Stops an effect by the handle PlaySe answered (fade in frames; 0 at once).
    virtual void StopSe(int32_t /*handle*/, uint32_t /*fade*/) {}
    // A character voice on the player's voice channel.
    virtual void PlayVoice(uint32_t playerIndex, uint8_t character, uint32_t voice, bool variant) = 0;
    [[nodiscard]] virtual bool IsVoicePlaying(uint32_t playerIndex) const = 0;
    virtual void StopBgm(uint32_t slot, uint32_t fade) = 0;
    virtual void PauseBgm(uint32_t slot, bool pause) = 0;
    [[nodiscard]] virtual bool IsBgmReady(uint32_t slot) const = 0;
    // Starts the music set for a slot, fading in over `fade` frames, `startSeconds` into it.
    virtual void PlayBgmFrom(uint32_t /*slot*/, uint32_t /*fade*/, float /*startSeconds*/) {}
    // Seconds the slot's music has played (0 when none plays).
    [[nodiscard]] virtual float GetBgmTime(uint32_t /*slot*/) const { return 0.0f; }
};

// The registered front end, or null; the owner clears its own registration.
void SetMatchSoundOutput(IMatchSoundOutput* output);
[[nodiscard]] IMatchSoundOutput* GetMatchSoundOutput();

}  // namespace Gumo
