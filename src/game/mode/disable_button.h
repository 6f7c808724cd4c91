#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::GameMode {

// The mark a refused extra key shows over a seat's falling piece. The match scene, above the
// game modes, draws it and registers its maker on the mode context; without a maker a mode
// shows no mark.
class DisableButton : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 8;

    explicit DisableButton(TaskBase* parent) : TaskBase(kTaskGroup, parent) {}
    // Shows the mark with the icon of the refused key; false when it is not shown.
    virtual bool Play(uint32_t iconPattern) = 0;
};

// Makes a seat's mark as a child of the game mode; null when its layout is not loaded.
using DisableButtonMaker = DisableButton* (*)(TaskBase* mode, uint32_t seat);

}  // namespace Gumo::GameMode
