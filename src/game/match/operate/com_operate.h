#pragma once
#include "src/game/match/operate/gumo_operate_base.h"

namespace Gumo::Operate {

// The piece operation of a computer player: the operation byte comes from the player's
// brain instead of the pad; a player without a brain falls back to the pad.
class Com : public GumoOperateBase {
public:
    static constexpr float kFastDropSpeed = 2.0f;

    using GumoOperateBase::GumoOperateBase;
    void UpdateInputBuffers() override {}
    void FetchOperation() override;
    [[nodiscard]] float GetSoftDropSpeed() const override;
};

}  // namespace Gumo::Operate
