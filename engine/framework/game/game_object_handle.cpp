#include "engine/framework/game/game_object_handle.h"

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_object.h"

namespace rk::game {

GameObjectHandle::GameObjectHandle(const GameObject* object)
    : handle_(rk::fnd::Handle::FromObject(object)) {}

GameObject* GameObjectHandle::Get() const {
    // Only game objects hand out these handles, so a live slot holds one.
    return static_cast<GameObject*>(handle_.Resolve(rk::fnd::GetGlobalHandleManager()));
}

bool GameObjectHandle::IsAlive() const {
    const GameObject* object = Get();
    return object != nullptr && !object->IsKilled();
}

}  // namespace rk::game
