#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Klotan::Effect {

// The consecutive-clear notice of a four-block player: each clear of a run plays it again with
// the run's count.
class BaseRenEffTask : public TaskBase {
public:
    BaseRenEffTask(uint16_t group, TaskBase* parent) : TaskBase(group, parent) {}
    virtual void Play(uint32_t count) = 0;
};

}  // namespace Klotan::Effect
