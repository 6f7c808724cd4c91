#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::P2P {

// A match scene effect that steps each frame at the match's speed and ends itself once a step
// answers that it is done.
class EffectTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;

    explicit EffectTask(TaskBase* parent) : TaskBase(kTaskGroup, parent) {}
    void Update() final;
    // One frame of the effect at a speed factor; true when the effect is over.
    virtual bool Step(float speed) = 0;
};

}  // namespace Gumo::P2P
