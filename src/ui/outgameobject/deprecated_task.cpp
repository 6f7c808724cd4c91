#include "src/ui/outgameobject/deprecated_task.h"

DeprecatedTask::DeprecatedTask(TaskBase* parent, rk::game::GameObject* object)
    : MainMenuBaseTask(parent, SetupRecord{}), object_(object) {
    if (object != nullptr) TaskBase::AddChildObject(this, object);
}

DeprecatedTask::DeprecatedTask(TaskBase* parent, app::ui::OutgameObject* screen)
    : MainMenuBaseTask(parent, SetupRecord{}), screen_(screen) {
    SetState(kStateLeave);
    if (screen != nullptr) TaskBase::AddChildObject(this, screen);
}

bool DeprecatedTask::CanLeave() {
    if (rk::game::GameObject* screen = screen_.Get()) return static_cast<app::ui::OutgameObject*>(screen)->CanLeave();
    if (rk::game::GameObject* object = object_.Get()) return object->IsKilled();
    return true;
}
