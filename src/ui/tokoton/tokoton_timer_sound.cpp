#include "src/ui/tokoton/tokoton_timer_sound.h"

#include "src/ui/tokoton/tokoton_item_values.h"

namespace app::ui::tokoton {

void TokotonTimerSound::Start(int32_t gameKind, TimerCuePlayer* player) {
    if (!HasTimerSound(gameKind) || player == nullptr) return;
    ticking_ = true;
    playId_ = player->PlayCue(kTickCue);
}

// A tick is followed by the next only once it has ended, so the ticks keep their own pace.
void TokotonTimerSound::Update(int32_t gameKind, bool matchInPlay, bool timeLeft, TimerCuePlayer* player) {
    if (!ticking_ || !matchInPlay) return;
    if (player != nullptr && playId_ != 0 && player->IsCuePlaying(playId_)) return;
    playId_ = 0;
    if (!HasTimerSound(gameKind) || player == nullptr) return;
    if (timeLeft) {
        playId_ = player->PlayCue(kTickCue);
        return;
    }
    (void)player->PlayCue(kZeroCue);
    ticking_ = false;
}

}  // namespace app::ui::tokoton
