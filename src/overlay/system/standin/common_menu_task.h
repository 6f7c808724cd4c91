#pragma once
#include <cstdint>

#include "src/system/task_base.h"

// The task-side menu base as the main-menu sequence holds its screens: whether the screen is
// ready for the sequence to act and whether a closing screen may be left, and the byte that
// marks a screen made by the sequence. Stands in until the task-side menu bases are built.
class CommonMenuTask : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;

    explicit CommonMenuTask(TaskBase* parent) : TaskBase(kGroup, parent) {}
    [[nodiscard]] virtual bool IsMenuReady() { return true; }
    [[nodiscard]] virtual bool CanLeave() { return true; }

    void SetInMenuSequence(uint8_t value) { inMenuSequence_ = value; }
    [[nodiscard]] uint8_t GetInMenuSequence() const { return inMenuSequence_; }

private:
    uint8_t inMenuSequence_ = 0;
};
