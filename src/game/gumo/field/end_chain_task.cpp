#include "src/game/gumo/field/end_chain_task.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Field {

EndChainTask::EndChainTask(Player::GumoPlayerBase* sender, bool senderIsGumo, Player::GumoPlayerBase* target,
                           uint32_t frame)
    : WorkClass(target && target->GetField() ? target->GetField()->GetWorkTask(2) : nullptr),
      frame_(frame),
      senderIndex_(sender ? sender->GetPlayerIndex() : 0),
      targetIndex_(target ? target->GetPlayerIndex() : 0),
      senderIsGumo_(senderIsGumo ? 1 : 0) {
    TryDeliver();
}

bool EndChainTask::TryDeliver() {
    // A delivered task only goes away: the players need not be looked up for that.
    if (done_) return false;
    IManager* manager = IManager::GetCurrent();
    Player::GumoPlayerBase* sender = manager ? manager->GetPlayer(senderIndex_, senderIsGumo_ ? 2 : 3) : nullptr;
    Player::GumoPlayerBase* target = manager ? manager->GetPlayer(targetIndex_, 0) : nullptr;
    if (!sender || !target) return false;
    // The sender's hold first: it is a byte the sender keeps, and most polls wait on it after
    // the target's frame has come.
    if (sender->GetStatusByte(targetIndex_)) return true;
    if (target->GetFrameCount() < frame_) return true;
    target->SetOjamaArrival(sender->GetGaugeSender(), frame_);
    sender->ReleaseOjamaAtTarget(targetIndex_);
    done_ = 1;
    return true;
}

void EndChainTask::Exec() {
    if (!TryDeliver()) delete this;
}

}  // namespace Gumo::Field
