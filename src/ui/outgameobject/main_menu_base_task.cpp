#include "src/ui/outgameobject/main_menu_base_task.h"

MainMenuBaseTask::MainMenuBaseTask(TaskBase* parent, const SetupRecord& setup)
    : CommonMenuTask(parent), setup_(setup) {
    SetState(kStateStart);
}
