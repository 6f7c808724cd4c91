#pragma once
#include <array>
#include <cstdint>

#include "src/ui/outgameobject/common_menu_task.h"

// A screen of the main-menu sequence as a task: it keeps the 16-byte set-up record the
// sequence made it with, starts in the start state and may be left once it reached the leave
// state.
class MainMenuBaseTask : public CommonMenuTask {
public:
    using SetupRecord = std::array<uint8_t, 16>;

    MainMenuBaseTask(TaskBase* parent, const SetupRecord& setup);

    [[nodiscard]] virtual bool IsMenuReady() { return true; }
    [[nodiscard]] bool CanLeave() override { return GetState() == kStateLeave; }

    [[nodiscard]] const SetupRecord& GetSetup() const { return setup_; }

private:
    SetupRecord setup_;
};
