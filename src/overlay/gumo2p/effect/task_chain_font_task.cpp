#include "src/overlay/gumo2p/effect/task_chain_font_task.h"

namespace Gumo::P2P {

TaskChainFontTask::TaskChainFontTask(TaskBase* parent, Field2PBase* field, ResTex* digits, ResTex* label, float x,
                                     float y, uint8_t chain, uint32_t variant, uint8_t tag)
    : ChainFontTask(parent, field, digits, label, x, y, chain, variant), tag_(tag) {}

void TaskChainFontTask::Restart(Field2PBase* field, ResTex* digits, ResTex* label, float x, float y, uint8_t chain,
                                uint32_t variant, uint8_t tag) {
    tag_ = tag;
    ChainFontTask::Restart(field, digits, label, x, y, chain, variant);
}

}  // namespace Gumo::P2P
