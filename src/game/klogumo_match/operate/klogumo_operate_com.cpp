#include "src/game/klogumo_match/operate/klogumo_operate_com.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/operation_input.h"

namespace KloGumo::Operate {

void Com::FetchOperation() {
    Klotan::Operate::IOperationBrain* brain = owner_ && owner_->HasThink() ? brainCast_.Get(owner_->GetThink()) : nullptr;
    if (!brain) {
        KloGumoOperateBase::FetchOperation();
        return;
    }
    // Bits injected by a mode or a tool still go first, as with the pad.
    operation_ = static_cast<uint16_t>(input_.TakeInjected() | brain->GetOperation());
    DecodeExtraOperation();
}

}  // namespace KloGumo::Operate
