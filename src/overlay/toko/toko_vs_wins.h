#pragma once
#include <cstdint>

#include <memory>

#include "src/system/task_base.h"

namespace app::ui {
class LegacyLayout;
}

namespace Gumo::P2P {

class cGumo2P;

// The pop-up of each win of a streak: the count comes in, and leaves when the next win comes
// (with a cue as it goes) or fades as lost when the streak ends; the ended streak wins when
// both happen in one frame. Several can be up while one leaves and the next comes in.
class TokoVsWinsDisp final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 4;
    static constexpr uint8_t kPriority = 40;
    static constexpr uint32_t kLeaveSound = 57;
    // The leaving animation's frame at which the cue sounds.
    static constexpr uint32_t kLeaveSoundFrame = 26;
    enum class State : uint8_t { kEntering, kShown, kLeave, kLeaving, kLose, kLosing };

    // Watches the scene's raw win count and ended flag, which outlive it (the scene owns both).
    TokoVsWinsDisp(cGumo2P* scene, int32_t count, const int32_t* rawWins, const bool* ended);
    ~TokoVsWinsDisp() override;

    void Update() override;
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool HasPlayedLeaveSound() const { return soundPlayed_; }

private:
    [[nodiscard]] bool AnimationsEnded() const;

    std::unique_ptr<app::ui::LegacyLayout> layout_;
    int32_t seenWins_;
    const int32_t* rawWins_;
    const bool* ended_;
    State state_ = State::kEntering;
    uint32_t leavingFrames_ = 0;
    bool soundPlayed_ = false;
};

}  // namespace Gumo::P2P
