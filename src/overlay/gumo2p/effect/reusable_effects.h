#pragma once
#include <array>
#include <cstddef>

#include "src/system/task_ref.h"

namespace Gumo::P2P {

// The tasks of one effect kind a manager keeps for reuse, at most N: a parked one under the same
// parent task is started again before a new one is made. The manager owns the slots, so no
// match ever sees another's tasks; a kept task that is killed leaves its slot empty.
template <typename Task, size_t N>
class ReusableEffects {
public:
    // A parked task under the parent, null when none waits.
    [[nodiscard]] Task* TakeParked(const TaskBase* parent) const {
        for (const TaskRef& slot : slots_) {
            auto* task = static_cast<Task*>(slot.Get());
            if (task != nullptr && task->IsParked() && task->GetParentTask() == parent) return task;
        }
        return nullptr;
    }
    // A parked task under the parent started again by restart(task), else a new one from make()
    // kept for reuse (null when none can be made).
    template <typename Restart, typename Make>
    Task* Reuse(const TaskBase* parent, Restart&& restart, Make&& make) {
        if (Task* task = TakeParked(parent); task != nullptr) {
            restart(*task);
            return task;
        }
        Task* task = make();
        Keep(task);
        return task;
    }
    // Keeps a new task for reuse when a slot is free; otherwise it ends as a task does.
    void Keep(Task* task) {
        if (task == nullptr) return;
        for (TaskRef& slot : slots_) {
            if (!slot.IsEmpty()) continue;
            slot.Set(task);
            task->KeepForReuse();
            return;
        }
    }
    // Fills every empty slot with a task from make() (null when none can be made).
    template <typename Make>
    void Fill(Make&& make) {
        for (TaskRef& slot : slots_) {
            if (!slot.IsEmpty()) continue;
            Task* task = make();
            if (task == nullptr) return;
            slot.Set(task);
        }
    }

private:
    std::array<TaskRef, N> slots_{};
};

}  // namespace Gumo::P2P
