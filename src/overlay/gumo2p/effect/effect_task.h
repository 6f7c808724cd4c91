#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::P2P {

// A match scene effect that steps each frame at the match's speed and ends itself once a step
// answers that it is done. One its manager keeps for reuse is parked instead: it hides what it
// draws and waits, stepping no more, until the manager starts it again, so that frequent effects
// make no task, draw object or renderable while the match plays. A parked task rests, so the
// frames do not call it meanwhile.
class EffectTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;

    explicit EffectTask(TaskBase* parent) : TaskBase(kTaskGroup, parent), parent_(parent) {}
    void Update() final;
    // One frame of the effect at a speed factor; true when the effect is over.
    virtual bool Step(float speed) = 0;
    // From now on the task parks when it is over instead of ending.
    void KeepForReuse() { keptForReuse_ = true; }
    [[nodiscard]] bool IsKeptForReuse() const { return keptForReuse_; }
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] TaskBase* GetParentTask() const { return parent_; }
    // A task made ahead of its first use: parked, what it draws hidden, for the manager to
    // start again.
    void ParkUnused() {
        MakeParked();
        Park();
    }

protected:
    // Hides everything the effect draws; called once as it parks. Only the kinds a manager
    // keeps for reuse have anything to hide.
    virtual void Park() {}
    // The effect runs again from its start (the subclass sets its start up anew), stepping
    // among the other effects where a task made now would.
    void Unpark() {
        TaskBase::MoveToGroupTail(this);
        parked_ = false;
        TaskBase::SetResting(this, false);
    }
    // A task made ahead of its first use: kept for reuse and parked from the start, waiting
    // for the manager to start it.
    void MakeParked() {
        keptForReuse_ = true;
        parked_ = true;
        TaskBase::SetResting(this, true);
    }

private:
    TaskBase* parent_;
    bool keptForReuse_ = false;
    bool parked_ = false;
};

}  // namespace Gumo::P2P
