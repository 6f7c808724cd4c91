#include "src/ui/outgameobject/common_menu_task.h"

#include "src/graphic/draw_list.h"

namespace {
constexpr uint16_t kWhite555 = 0x7FFF;
}

CommonMenuTask::CommonMenuTask(TaskBase* parent) : OutgameTask(parent) { ScreenFade::SetFadeColor(0, kWhite555); }
