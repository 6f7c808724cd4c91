#pragma once
#include <cstdint>

#include "src/ui/outgameobject/outgame_task.h"

// The menu layer of the task screens: screens fade through white, and the main-menu
// sequence marks the screens it makes so that they go back through it.
class CommonMenuTask : public OutgameTask {
public:
    explicit CommonMenuTask(TaskBase* parent);

    virtual void OnCommonMenuHook() {}

    void SetInMenuSequence(uint8_t value) { inMenuSequence_ = value; }
    [[nodiscard]] uint8_t GetInMenuSequence() const { return inMenuSequence_; }

private:
    uint8_t inMenuSequence_ = 0;
};
