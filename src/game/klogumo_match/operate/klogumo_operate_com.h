#pragma once
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"

namespace KloGumo::Operate {

// The mixed piece operation of a computer player: the operation byte comes from the
// player's brain; a player without a brain falls back to the pad.
class Com : public KloGumoOperateBase {
public:
    using KloGumoOperateBase::KloGumoOperateBase;
    void UpdateInputBuffers() override {}
    void FetchOperation() override;

private:
    Gumo::CastCache<Klotan::Operate::IOperationBrain> brainCast_;
};

}  // namespace KloGumo::Operate
