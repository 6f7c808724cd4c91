#pragma once
#include <cstdint>

#include "src/system/task_base.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// What the notices at the start of a game share: one scene of a layout project that the task
// advances itself, one frame for each whole frame the match's speed has added up, so that the
// notice keeps the match's pace at any speed.
class GameStartEffectBaseTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kDrawPriority = 78;

    ~GameStartEffectBaseTask() override;

    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }

protected:
    explicit GameStartEffectBaseTask(TaskBase* scene) : TaskBase(kTaskGroup, scene) {}

    // The scene of the project named like it, left for the task to advance; false (no player)
    // when the project or the scene is missing.
    bool CreateScene(rk::game::GameManager* game, const char* project);
    [[nodiscard]] app::ui::LegacyLayout& GetLayout() { return layout_; }
    // Adds the speed to the frames owed and advances the scene once for each whole one.
    void AdvanceScene(float speed);

private:
    app::ui::LegacyLayout layout_;
    float accumulator_ = 0.0f;
};

}  // namespace Gumo::P2P
