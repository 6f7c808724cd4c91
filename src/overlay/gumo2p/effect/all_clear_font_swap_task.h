#pragma once

#include "src/overlay/gumo2p/effect/all_clear_task.h"

namespace Gumo::P2P {

// The swap match's all-clear lettering: the classic one, following its field while the pair's
// fields turn about, until it flips away.
class AllClearFontSwapTask final : public AllClearFontClassicTask {
public:
    static constexpr uint8_t kAbovePart = 2;

    AllClearFontSwapTask(TaskBase* player, Field2PBase* display, ResTex* texture);
    bool Step(float dt) override;

protected:
    [[nodiscard]] Vec2 LayoutScale() const override;

private:
    void FollowField();
};

}  // namespace Gumo::P2P
