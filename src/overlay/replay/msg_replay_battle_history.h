#pragma once
#include <cstdint>

#include "engine/core/message/message.h"

namespace app::game {

// The battle history overlay of a viewed replay opened (1) or closed (0); the other replay
// overlays of the scene listen to it.
class MsgReplayBattleHistory final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8450;
    explicit MsgReplayBattleHistory(uint32_t opened) : Message(kId), opened_(opened) {}
    [[nodiscard]] uint32_t GetOpened() const { return opened_; }

private:
    uint32_t opened_;
};

}  // namespace app::game
