#pragma once
#include <cstdint>

#include "src/system/task_base.h"

class Sprite;

namespace Gumo::P2P {

// The online link-quality indicator of a match scene: each frame its icon shows the cell of
// the connection's current link level. Without an icon it shows nothing.
class LinkLevel2P final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 8;
    // One icon cell a link level, side by side on the icon sheet.
    static constexpr float kCellPitch = 26.0f;
    static constexpr float kCellWidth = 24.0f;
    static constexpr float kCellHeight = 20.0f;

    explicit LinkLevel2P(TaskBase* scene) : TaskBase(kTaskGroup, scene) {}

    void Update() override;
    void SetIconSprite(Sprite* sprite) { iconSprite_ = sprite; }

private:
    Sprite* iconSprite_ = nullptr;
};

}  // namespace Gumo::P2P
