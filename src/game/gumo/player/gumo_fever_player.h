#pragma once
#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"
#include "src/system/task_base.h"

namespace Gumo {
class FeverGauge;
namespace Player {

// The player of the fever rules: cancelling an opponent's garbage fills the fever gauge,
// and while fever runs the chain power comes from the fever table.
class FeverPlayer : public GumoPlayer {
public:
    static constexpr uint32_t kBonusTimeFrames = 32;

    FeverPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character);

    void SetupFromMode() override;
    uint32_t GetChainPower(uint32_t chainIndex) const override;
    void OnOffsetHook() override;
    void NotifyOffsetTargets() override;
    void OnOffsetBy(GumoPlayerBase* other) override;
    uint32_t GetOjamaState() const override;
    void ApplyPlayerSettings(uint32_t handicap, bool apply) override;
    void SetHandicap(uint32_t percent) override;
    void StepFeverHook() override;
    void UpdateMood() override;
    bool UpdateDanger() override;
    bool UpdateFillDanger() override;
    uint8_t GetFeverStateByte() const override { return inFever_; }

    void SetInFever(bool on);
    bool IsInFever() const { return inFever_ != 0; }
    void SetFeverGauge(FeverGauge* gauge) { feverGauge_ = gauge; }
    FeverGauge* GetFeverGauge() const { return feverGauge_; }
    void SetFeverEnabled(bool on) { feverEnabled_ = on ? 1 : 0; }
    bool IsFeverEnabled() const { return feverEnabled_ != 0; }
    uint32_t GetFeverChainPower(uint32_t chainIndex) const { return feverChainPower_[chainIndex < 24 ? chainIndex : 23]; }

private:
    FeverGauge* feverGauge_ = nullptr;
    uint8_t inFever_ = 0;
    uint32_t feverChainPower_[24] = {};
    uint8_t feverEnabled_ = 1;
    uint32_t gameKind_;
};

// Adds fever bonus time when its frame comes (the other player's offset landed).
class FeverTimeAddTask : public TaskBase::WorkClass {
public:
    FeverTimeAddTask(FeverPlayer* player, float dueFrame);
    void Exec() override;
    // True when the time was added (at once when the frame had already come).
    bool IsDone() const { return done_ != 0; }
    float GetDueFrame() const { return dueFrame_; }

private:
    void TryAdd();

    FeverPlayer* player_;
    float dueFrame_;
    uint8_t done_ = 0;
};

}  // namespace Player
}  // namespace Gumo
