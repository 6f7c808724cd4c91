#include "src/game/match/operate/com_operate.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/operation_input.h"

namespace Gumo::Operate {
namespace {

Klotan::Operate::IOperationBrain* BrainOf(const Player::GumoPlayerBase* player) {
    if (!player || !player->HasThink()) return nullptr;
    return dynamic_cast<Klotan::Operate::IOperationBrain*>(player->GetThink());
}

}  // namespace

void Com::FetchOperation() {
    Klotan::Operate::IOperationBrain* brain = BrainOf(owner_);
    if (!brain) {
        GumoOperateBase::FetchOperation();
        return;
    }
    // Bits injected by a mode or a tool still go first, as with the pad.
    operation_ = static_cast<uint16_t>(input_.TakeInjected() | brain->GetOperation());
    DecodeExtraOperation();
}

float Com::GetSoftDropSpeed() const {
    const Klotan::Operate::IOperationBrain* brain = BrainOf(owner_);
    if (brain && brain->WantsFastDrop()) return kFastDropSpeed;
    return GumoOperateBase::GetSoftDropSpeed();
}

}  // namespace Gumo::Operate
