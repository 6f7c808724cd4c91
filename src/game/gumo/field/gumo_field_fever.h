#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/field/gumo_field_rush.h"

namespace Gumo {
class FeverGauge;
namespace Player {
class FeverPlayer;
}
namespace Field {

// The field of the fever rules. When the fever gauge is full at the end of a turn the field
// turns over into fever: its content is put aside, ready-made chains of a given length drop
// one after another while the fever time runs down, and every fever chain sets the length
// of the next. When the time is up the field turns back and the content returns.
class FeverField : public RushField {
public:
    static constexpr int32_t kMinLength = 3;
    static constexpr int32_t kMaxLength = 15;
    static constexpr int32_t kFirstLength = 5;
    static constexpr uint32_t kSpeedPercent = 131;
    static constexpr uint16_t kMaxFeverChains = 999;

    FeverField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    uint32_t GetRemainingTime() const final;
    bool IsTimeShort() const final { return GetRemainingTime() < 361; }
    void PhaseAllClearCheck() override;
    void PhaseSpecial() final;
    bool PhaseTurnEndCheck() override;
    bool CanDropOjama() final;
    void OnChainEnd() override;
    void SendChainAttack() override;
    bool DropChainSeed() override;
    void OnAllClear() override;
    void NotifyChainStartTutorial() override;
    void NotifyChainEndTutorial() override;
    void ResetDeathColumns() final;
    void RushStageOpen() override;
    void StartRush() override;
    void RushStageDrop() override;
    void RushStageHook() override;
    void RushStageNext() final;
    void EndRush() override;
    void RushStageReset() override;
    void NextRushPattern() final;
    void UpdateRushTimer() final {}
    virtual void SetChainLengths(int32_t n) final { nextLength_ = length_ = n; }

    int32_t GetNextLength() const { return nextLength_; }
    int32_t GetLength() const { return length_; }
    uint16_t GetFeverChains() const { return feverChains_; }
    uint32_t GetPhaseCounter() const { return phaseCounter_; }
    uint32_t GetSavedKind(int32_t column, int32_t row) const;

private:
    Player::FeverPlayer* FeverPlayer() const;
    FeverGauge* Gauge() const;
    bool InFever() const;
    // The fever rules' own displays and gauge steps run in game kind 0 with a gauge.
    bool FeverKindWithGauge() const;

    uint32_t phaseCounter_ = 0;
    int32_t nextLength_ = 0;
    int32_t length_ = kFirstLength;
    std::vector<uint32_t> savedKinds_;
    float background_[8] = {};
    int32_t minLength_ = kMinLength;
    int32_t maxLength_ = kMaxLength;
    uint32_t speedPercent_ = kSpeedPercent;
    uint16_t feverChains_ = 0;
    uint32_t gameKind_;
    uint32_t playContext_;
};

// Adds the all-clear fever time when its frame comes.
class AllClearExecTask : public TaskBase::WorkClass {
public:
    AllClearExecTask(Player::FeverPlayer* player, uint32_t dueFrame);
    void Exec() final;

private:
    Player::FeverPlayer* player_;
    uint32_t dueFrame_;
};

}  // namespace Field
}  // namespace Gumo
