#pragma once
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/rules/cast_cache.h"
#include "src/game/rules/operation_input.h"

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

protected:
    [[nodiscard]] Klotan::Operate::IOperationBrain* Brain() const;
    mutable CastCache<Klotan::Operate::IOperationBrain> brainCast_;
};

}  // namespace Gumo::Operate
