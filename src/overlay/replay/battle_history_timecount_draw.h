#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"
#include "src/overlay/replay/timecount_draw.h"

namespace Gumo::P2P {

// The battle history's running time: the local player's frame count as a time at the top
// right of the screen while play runs. It starts without a digit texture and draws nothing
// until one is given.
class BattleHistoryTimecountDraw final : public DrawList::Obj, public TimecountDraw {
public:
    static constexpr uint8_t kDrawPriority = 103;
    // The right end of the digits, in the 2D layer's space (y up).
    static constexpr float kOriginX = 1834.0f;
    static constexpr float kOriginY = -996.0f;

    explicit BattleHistoryTimecountDraw(TaskBase* owner);

    // The frame count shown while play runs (the value stays when play stops).
    void Follow(bool playing, uint32_t localFrames);
    void Draw(void* context) override;
};

}  // namespace Gumo::P2P
