#pragma once
#include <cstdint>

namespace app::ui::tokoton {

// Where the endless lists' tick cues are heard: plays a cue by name (its play id, 0 when
// nothing played) and tells whether a play id still sounds.
class TimerCuePlayer {
public:
    virtual ~TimerCuePlayer() = default;
    virtual uint32_t PlayCue(const char* cue) = 0;
    [[nodiscard]] virtual bool IsCuePlaying(uint32_t playId) const = 0;
};

// The last seconds of the small, normal and ultra endless games: from the danger look on the
// tick repeats, each one after the one before has ended, until no time is left; then the
// time-zero cue sounds once. The fever, marathon and 40-line games have no tick, and a list
// without its sound (the game kind's option switch off) plays none.
class TokotonTimerSound {
public:
    static constexpr const char* kTickCue = "se_gum26_timer";
    static constexpr const char* kZeroCue = "se_gum27_zero";

    // On entering the danger look.
    void Start(int32_t gameKind, TimerCuePlayer* player);
    // Every update of the list's running state.
    void Update(int32_t gameKind, bool matchInPlay, bool timeLeft, TimerCuePlayer* player);
    [[nodiscard]] bool IsTicking() const { return ticking_; }

private:
    uint32_t playId_ = 0;
    bool ticking_ = false;
};

}  // namespace app::ui::tokoton
