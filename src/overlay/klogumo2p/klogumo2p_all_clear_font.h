#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/effect/all_clear_task.h"

namespace KloGumo::P2P {

// The mixed field's all-clear lettering: the plain lettering's pop, settle and squash, drawn
// above the mixed field's notices, throwing the mixed match's own close cluster of stars.
class AllClearFontTask final : public Gumo::P2P::AllClearFontTask {
public:
    static constexpr uint8_t kPriority = 87;

    AllClearFontTask(TaskBase* player, Gumo::P2P::Field2PBase* display, ResTex* texture);

    // Where the five stars start from the lettering, when they fade in and how long they drift.
    [[nodiscard]] static const std::array<Gumo::P2P::AllClearFontStarTask::Throw, Gumo::P2P::AllClearFontStarTask::kStars>&
    StarThrows();

protected:
    void ThrowStars(Gumo::Vec2 position, uint8_t priority) override;

private:
    ResTex* texture_;
};

// The five stars of a mixed all-clear around a point, under the rules player.
void ThrowMixAllClearStars(TaskBase* player, ResTex* texture, Gumo::Vec2 position, uint8_t priority);

}  // namespace KloGumo::P2P
