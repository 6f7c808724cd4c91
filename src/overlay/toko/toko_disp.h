#pragma once
#include <cstdint>

#include <memory>

#include "src/system/task_base.h"

namespace app::ui {
class LegacyLayout;
}

namespace Gumo::P2P {

class cGumo2P;

// The winning streak's record display: the stored best of the kind while the streak starts,
// leaving as play begins; after the streak, the wins reached, until the player confirms with
// a decide press. The scene's end display is done once it has been confirmed.
class VsRecordDisp final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;
    static constexpr const char* kProject = "ui_tournament";
    static constexpr uint8_t kBestPriority = 78;
    static constexpr uint8_t kScorePriority = 84;
    enum class State : uint8_t { kBestShown, kBestLeaving, kWaiting, kScoreEntering, kScoreShown, kDone };

    explicit VsRecordDisp(cGumo2P* scene);
    ~VsRecordDisp() override;

    void Update() override;
    // The streak has ended with `wins`: the wins come in and wait for the decide.
    void SetScore(uint32_t wins);
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsDone() const { return state_ == State::kDone; }
    void Release();

    // The stored best wins of the streak of a game kind (0 for a kind with no versus record).
    [[nodiscard]] static uint32_t StoredBestWins(int32_t gameKind);

private:
    [[nodiscard]] bool IsDecidePressed() const;
    [[nodiscard]] bool HasEnded(const app::ui::LegacyLayout& layout) const;

    cGumo2P* scene_;
    std::unique_ptr<app::ui::LegacyLayout> best_;
    std::unique_ptr<app::ui::LegacyLayout> score_;
    State state_ = State::kBestShown;
};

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
