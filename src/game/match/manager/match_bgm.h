#pragma once
#include <cstdint>

namespace Gumo {

class IMatchSound;

// The match music: the level playing (0 calm, 1 and 2 the danger levels), whether it was
// stopped for the rest of the game, how deep the pauses are nested, the frames a level
// change waits before the next one, and whether the match chooses its music by danger.
// Every operation takes the match sound, which may be absent (nothing is played then).
class MatchBgm {
public:
    static constexpr uint32_t kSlotCount = 5;
    static constexpr uint8_t kLevelChangeHold = 30;
    static constexpr uint32_t kLevelChangeFade = 16;
    static constexpr uint32_t kPauseStopFade = 16;

    // A new game: playing, not paused, no hold.
    void ResetForGame();
    // Stops every layer for the rest of the game.
    void StopLayers(IMatchSound* sound);
    // Pauses nest: the first pause stops the level (unless its slot is still loading) and the
    // last resume starts it again, silencing the other levels.
    void Pause(IMatchSound* sound, uint32_t fade);
    void Resume(IMatchSound* sound, uint32_t fade);
    // The pause menu stops the music of a match that chooses it by danger; `force` stops
    // it even when it is already stopped or calm.
    void StopForPause(IMatchSound* sound, bool force);

    // True while a level change still waits (the frame is spent waiting).
    bool WaitHold() {
        if (hold_ == 0) return false;
        --hold_;
        return true;
    }
    // Asks for level `wanted`: false when nothing is to be played (the level is already
    // playing, or the music is paused and only the level is remembered); true when the
    // change starts, after which the caller either sets the level silently or switches.
    bool BeginLevelChange(uint32_t wanted);
    void SetLevel(uint32_t level) { level_ = level; }
    // Fades the playing level out and `wanted` in.
    void SwitchLevel(IMatchSound* sound, uint32_t wanted);

    [[nodiscard]] uint32_t GetLevel() const { return level_; }
    [[nodiscard]] bool IsStopped() const { return stopped_ != 0; }
    void SetSelection(uint8_t on) { selection_ = on; }
    [[nodiscard]] uint8_t GetSelection() const { return selection_; }

private:
    uint32_t level_ = 5;
    uint8_t stopped_ = 0;
    uint8_t pauseCount_ = 0;
    uint8_t hold_ = 0;
    uint8_t selection_ = 1;
};

}  // namespace Gumo
