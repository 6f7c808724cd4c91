#include "src/ui/outgameobject/common_menu_task.h"

#include "src/graphic/draw_list.h"

CommonMenuTask::CommonMenuTask(TaskBase* parent) : OutgameTask(parent) { ScreenFade::SetFadeColor(0, kWhite555); }
