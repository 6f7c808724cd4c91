#include "src/game/match/operate/com_operate.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/operation_input.h"

namespace Gumo::Operate {
Klotan::Operate::IOperationBrain* Com::Brain() const {
    if (!owner_ || !owner_->HasThink()) return nullptr;
    return brainCast_.Get(owner_->GetThink());
}

void Com::FetchOperation() {
    Klotan::Operate::IOperationBrain* brain = Brain();
    if (!brain) {
        GumoOperateBase::FetchOperation();
        return;
    }
    // Bits injected by a mode or a tool still go first, as with the pad.
    operation_ = static_cast<uint16_t>(input_.TakeInjected() | brain->GetOperation());
    DecodeExtraOperation();
}

float Com::GetSoftDropSpeed() const {
    const Klotan::Operate::IOperationBrain* brain = Brain();
    if (brain && brain->WantsFastDrop()) return kFastDropSpeed;
    return GumoOperateBase::GetSoftDropSpeed();
}

}  // namespace Gumo::Operate
