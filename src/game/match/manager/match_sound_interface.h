#pragma once
#include <cstdint>

namespace Gumo {

// The match's music, voices and sound effects as the manager uses them. The game modes'
// sound front end registers itself as current; without one nothing plays, no voice is ever
// playing and no music slot is ever ready.
class IMatchSound {
public:
    virtual ~IMatchSound() = default;

    static IMatchSound* GetCurrent();
    static void SetCurrent(IMatchSound* sound);

    virtual void PlayBgmSlot(uint32_t /*slot*/, uint32_t /*fade*/) {}
    virtual void StopBgmSlot(uint32_t /*slot*/, uint32_t /*fade*/) {}
    virtual bool IsBgmSlotReady(uint32_t /*slot*/) const { return false; }
    virtual bool IsVoicePlaying(uint32_t /*player*/) const { return false; }
    virtual void PlayVoiceIndexed(uint32_t /*player*/, uint32_t /*kind*/, uint32_t /*option*/, uint32_t /*flag*/) {}
    // Plays an entry of the match sound table panned for the player; answers the sound id.
    virtual int32_t PlaySeForPlayer(uint32_t /*player*/, uint32_t /*entry*/, uint32_t /*flag*/) { return -1; }
    // A system sound effect (not panned); answers the sound id or -1.
    virtual int32_t PlaySe(uint32_t /*sound*/) { return -1; }
    virtual void StopSe(int32_t /*soundId*/) {}
    virtual bool IsMatchSoundEnabled() const { return false; }
    // Non-zero while the voices of the match are handled elsewhere (the manager then leaves
    // its voice queue alone).
    virtual uint32_t GetVoiceLanguage() const { return 0; }
    virtual void StepVoiceRepeat() {}
};

}  // namespace Gumo
