#pragma once
#include <cstdint>

#include "src/system/task_base.h"
#include "src/ui/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// The handicap boost information after the start call: over the field of every player who plays
// with a handicap, a notice of the blob or the four-block form. One scene of a layout project
// whose notice layer is copied once per such player; the task advances the scene itself at the
// match's speed and ends with the notices' animation, or at once when nobody has a handicap.
class InfoBoostEffectTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr uint32_t kHandicapMask = 7;
    static constexpr uint16_t kKlotanSeatBit = 1u << 14;
    static constexpr uint8_t kNoCharacter = 0xFF;

    InfoBoostEffectTask(TaskBase* scene, rk::game::GameManager* game);
    ~InfoBoostEffectTask() override;

    void Update() override;
    // One frame at a speed factor; false once the notices have ended (the task is then killed).
    bool Step(float speed);

    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] uint32_t GetNoticeCount() const { return notices_; }
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }

private:
    void Build();

    app::ui::LegacyLayout layout_;
    OrvaniteLayerRef shown_;
    float accumulator_ = 0.0f;
    uint32_t notices_ = 0;
    bool started_ = false;
};

}  // namespace Gumo::P2P
