#pragma once
#include "src/system/task_base.h"

namespace Klotan::Effect {

// The back-to-back notice of a four-block player, as the effect manager's callers drive it:
// each back-to-back clear plays it again from its start.
class BaseBTBEffTask : public TaskBase {
public:
    BaseBTBEffTask(uint16_t group, TaskBase* parent) : TaskBase(group, parent) {}
    virtual void Play() = 0;
};

}  // namespace Klotan::Effect
