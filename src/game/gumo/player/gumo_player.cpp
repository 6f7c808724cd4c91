#include "src/game/gumo/player/gumo_player.h"

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::Player {

bool GumoPlayer::FeedbackAllowed() const {
    IManager* manager = IManager::GetCurrent();
    if (HasThink() || !input_ || !manager || !manager->IsVibrationEnabled()) return false;
    if (manager->IsTutorialRunning() || manager->IsReplayPlayback()) return false;
    if (manager->IsRelayActive()) {
        const bool bossSeat = GetGameState()->gameKind == kKindSkillBattleBoss && playerIndex_ == 0;
        if (!bossSeat && playerIndex_ != GetGameState()->localPlayerIndex) return false;
    }
    return true;
}

void GumoPlayer::RequestPadFeedback(uint16_t code) {
    if (FeedbackAllowed()) input_->SetFeedback(code);
}

void GumoPlayer::RequestPadFeedbackEx(uint32_t channel, uint16_t code, uint8_t flag) {
    if (FeedbackAllowed()) input_->SetFeedbackChannel(channel, code, flag);
}

}  // namespace Gumo::Player
