#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}

// The fever gauge and fever timer of one player: gauge points that fill with offsets, and
// a fever time in frames that chains and all-clears lengthen and that runs down in fever.
class FeverGauge : public TaskBase::WorkClass {
public:
    explicit FeverGauge(Player::GumoPlayerBase* owner);

    void ResetAfterFever();
    void SetLevels(uint8_t value);
    void AddPoints();
    // The second count catches up with the points: a turn that ends on a full gauge waits
    // for it once, and fever starts at the next check.
    void SettlePoints() { savedPoints_ = points_; }
    bool IsTimeFull() const { return maxTime_ <= feverTime_; }
    void SetFeverActive(bool on);
    void SpendTime(uint32_t frames);
    void AddAllClearTime();
    void AddChainTime(uint8_t chain);
    void AddBonusTime();
    // Runs the timer; true when the fever time is over.
    bool StepFeverTime();
    void SendAddFeverTime(uint8_t player, uint32_t frames);
    void PostHideScore(uint8_t player);

    uint8_t GetPoints() const { return points_; }
    uint8_t GetSavedPoints() const { return savedPoints_; }
    uint8_t GetMaxPoints() const { return maxPoints_; }
    uint32_t GetFeverTime() const { return feverTime_; }
    uint32_t GetStartTime() const { return startTime_; }
    uint32_t GetMaxTime() const { return maxTime_; }
    int32_t GetEndFrame() const { return endFrame_; }
    void SetPaused(bool on) { paused_ = on ? 1 : 0; }
    bool IsRunning() const { return running_ != 0; }

private:
    void AddTime(uint32_t amount);
    uint32_t OwnerFrame() const;

    Player::GumoPlayerBase* owner_;
    uint8_t savedPoints_ = 0;
    uint8_t points_ = 0;
    uint8_t startPoints_ = 0;
    uint8_t maxPoints_ = 7;
    uint32_t feverTime_ = 0;
    uint32_t startTime_ = 900;
    uint32_t maxTime_ = 1800;
    int32_t endFrame_ = 0;
    uint8_t paused_ = 0;
    uint8_t running_ = 0;
};

}  // namespace Gumo
