#pragma once

#include "src/system/task_base.h"

// A weak reference to a task. The references of one task form a list that the task clears
// when it is killed, so Get answers null from the kill on. Costs three words, no allocation.
class TaskRef {
public:
    TaskRef() = default;
    explicit TaskRef(TaskBase* task) { Set(task); }
    TaskRef(const TaskRef& other) { CopyFrom(other); }
    TaskRef& operator=(const TaskRef& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    ~TaskRef() { Reset(); }

    // A new reference to the task the other one refers to.
    void CopyFrom(const TaskRef& other) { Set(other.task_); }
    // Resets, then attaches to the task (stays empty for null).
    void Set(TaskBase* task);
    void Reset();
    // Kills the referenced task, if any; the kill clears this reference.
    void KillTask();
    void KillAndReset() {
        KillTask();
        Reset();
    }

    [[nodiscard]] TaskBase* Get() const { return task_; }
    [[nodiscard]] bool IsEmpty() const { return task_ == nullptr; }

    // Empties every reference of a task's list (used by the kill).
    static void ClearAll(TaskBase* task);

private:
    TaskBase* task_ = nullptr;
    TaskRef* next_ = nullptr;
    TaskRef* prev_ = nullptr;
};
