#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/all_clear_task.h"

namespace Gumo::P2P {

// The big-rush all-clear lettering: it pops up as the plain one, then fires its bonus at the
// field's added-chain point and shrinks and fades away.
class AllClearFontBigRushTask final : public AllClearFontTask {
public:
    // The bonus flies the flight value's frames and 16 more.
    AllClearFontBigRushTask(TaskBase* player, Field2PBase* display, ResTex* texture, uint32_t flight);
    bool Step(float dt) override;
    [[nodiscard]] float GetAlpha() const { return alpha_; }

private:
    void LaunchBonus();

    uint32_t flight_;
};

}  // namespace Gumo::P2P
