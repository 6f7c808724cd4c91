#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Klotan::Effect {

// The spin notice of a four-block player: each spin plays it again, named by whether the spin
// was a mini one and how many lines it cleared.
class BaseTspinEffTask : public TaskBase {
public:
    BaseTspinEffTask(uint16_t group, TaskBase* parent) : TaskBase(group, parent) {}
    virtual void Play(bool mini, uint32_t lines) = 0;
};

}  // namespace Klotan::Effect
