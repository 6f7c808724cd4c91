#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
}  // namespace rk::game

// The least scenes that stand in for the screens and matches whose subsystems are not built
// yet: a legacy task or a game object named after the class it stands in for, which does
// nothing and may be left at once. Each subsystem registers its real scene with the scene
// sequence and the main-menu sequence in their place.
namespace OutGameStandins {

class LeastSceneTask final : public TaskBase {
public:
    LeastSceneTask(const char* className, uint32_t id, TaskBase* parent);
    [[nodiscard]] const char* GetClassName() const { return className_; }
    [[nodiscard]] uint32_t GetId() const { return id_; }
    [[nodiscard]] bool CanLeave() const { return true; }

private:
    const char* className_;
    uint32_t id_;
};

// The class a scene id's task stands in for.
[[nodiscard]] const char* LeastSceneClassName(uint32_t sceneId);
[[nodiscard]] TaskBase* MakeLeastSceneTask(uint32_t sceneId, TaskBase* parent);

template <uint32_t SceneId>
TaskBase* CreateLeastSceneTask(TaskBase* parent, rk::game::GameManager* /*manager*/) {
    return MakeLeastSceneTask(SceneId, parent);
}

// The object classes of the scenes made as game objects (title, character select, story map
// and dialogue), or null for the other ids.
[[nodiscard]] const rk::game::GameObjectClass* LeastSceneObjectClass(uint32_t sceneId);

}  // namespace OutGameStandins
