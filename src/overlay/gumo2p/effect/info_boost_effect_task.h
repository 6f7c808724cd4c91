#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/game_start_effect_base_task.h"

namespace Gumo::P2P {

// The handicap boost information after the start call: over the field of every player who plays
// with a handicap, a notice of the blob or the four-block form. One scene of a layout project
// whose notice layer is copied once per such player; it ends with the notices' animation, or at
// once when nobody has a handicap.
class InfoBoostEffectTask : public GameStartEffectBaseTask {
public:
    static constexpr uint32_t kHandicapMask = 7;
    static constexpr uint16_t kKlotanSeatBit = 1u << 14;
    static constexpr uint8_t kNoCharacter = 0xFF;

    InfoBoostEffectTask(TaskBase* scene, rk::game::GameManager* game);

    void Update() override;
    // One frame at a speed factor; false once the notices have ended (the task is then killed).
    bool Step(float speed);

    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] uint32_t GetNoticeCount() const { return notices_; }

private:
    void Build();

    OrvaniteLayerRef shown_;
    uint32_t notices_ = 0;
    bool started_ = false;
};

}  // namespace Gumo::P2P
