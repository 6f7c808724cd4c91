#pragma once
#include <array>
#include <cstdint>

#include "src/graphic/bmp_hit_mask.h"
#include "src/ui/outgameobject/common_menu_task.h"

// A screen of the main-menu sequence as a task: it keeps the 16-byte set-up record the
// sequence made it with, starts in the start state and may be left once it reached the leave
// state. Its hit mask is a 1920 x 1080 bitmap whose pixel values name items.
class MainMenuBaseTask : public CommonMenuTask {
public:
    using SetupRecord = std::array<uint8_t, 16>;

    MainMenuBaseTask(TaskBase* parent, const SetupRecord& setup);

    [[nodiscard]] virtual bool IsMenuReady() { return true; }
    [[nodiscard]] bool CanLeave() override { return GetState() == kStateLeave; }

    [[nodiscard]] const SetupRecord& GetSetup() const { return setup_; }

protected:
    BmpHitMask itemHitMask_;

private:
    SetupRecord setup_;
};
