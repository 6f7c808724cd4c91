#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/task_chain_font_task.h"

namespace Gumo::P2P {

// The swap match's chain count: the task-chain count shown on one side's field of a swap pair,
// owned by that side's player. A non-zero tag squeezes it away instead of letting it rise.
class SwapChainFontTask final : public TaskChainFontTask {
public:
    SwapChainFontTask(TaskBase* sidePlayer, Field2PBase* sideField, ResTex* digits, float x, float y, uint8_t chain,
                      uint8_t tag);
};

}  // namespace Gumo::P2P
