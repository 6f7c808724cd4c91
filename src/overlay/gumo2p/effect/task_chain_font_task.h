#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/chain_font_task.h"

namespace Gumo::P2P {

// The chain count the rules ask for with a label kind and a tag: it pops up and settles as
// every chain count does; then, with a non-zero tag, it squeezes away sideways in 4 frames
// instead of rising.
class TaskChainFontTask : public ChainFontTask {
public:
    TaskChainFontTask(TaskBase* parent, Field2PBase* field, ResTex* digits, ResTex* label, float x, float y,
                      uint8_t chain, uint32_t variant, uint8_t tag);

    // A parked count shows another count with another tag, as a new task would.
    void Restart(Field2PBase* field, ResTex* digits, ResTex* label, float x, float y, uint8_t chain, uint32_t variant,
                 uint8_t tag);
    [[nodiscard]] uint8_t GetTag() const { return tag_; }

protected:
    [[nodiscard]] bool SqueezesAway() const override { return tag_ != 0; }

private:
    uint8_t tag_;
};

}  // namespace Gumo::P2P
