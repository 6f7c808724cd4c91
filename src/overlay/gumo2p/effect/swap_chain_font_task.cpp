#include "src/overlay/gumo2p/effect/swap_chain_font_task.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kSwapChainVariant = 0;

}  // namespace

SwapChainFontTask::SwapChainFontTask(TaskBase* sidePlayer, Field2PBase* sideField, ResTex* digits, float x, float y,
                                     uint8_t chain, uint8_t tag)
    : TaskChainFontTask(sidePlayer, sideField, digits, digits, x, y, chain, kSwapChainVariant, tag) {}

}  // namespace Gumo::P2P
