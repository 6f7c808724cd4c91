#pragma once
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/mode/big_bang_field.h"
#include "src/system/task_base.h"

namespace Gumo::GameMode::BigBang {

class BigBangRushState;

// An all-clear's entry in its field's work list: it stays there until its player's frame
// reaches its expiry, then removes itself.
class AllClearExecTask final : public TaskBase::WorkClass {
public:
    static constexpr uint32_t kDelayFrames = 16;

    AllClearExecTask(Gumo::Player::GumoPlayerBase* player, uint32_t expiry);
    void Exec() override;

private:
    Gumo::Player::GumoPlayerBase* player_;
    uint32_t expiry_;
};

// The rush field of the big-bang game over the blob or the four-block rush field: patterns
// follow the player's chains, a played or lost pattern restarts the field instead of losing
// it, the time-up of the round closes the rush and the field waits in its charge phase for
// the mode's attack sequence, whose hits take its hit points.
template <class FieldClass>
class BigBangField : public FieldClass, public IBigBangField {
public:
    static constexpr int32_t kMinChainSeed = Gumo::GameMode::BigBang::kMinSeedLength;
    static constexpr int32_t kMaxChainSeed = Gumo::GameMode::BigBang::kMaxSeedLength;
    static constexpr uint32_t kDropSpeedPercent = 140;
    static constexpr float kRestartFrames = 30.0f;
    static constexpr float kRoundEndFrames = 90.0f;
    static constexpr float kRoundStartFrames = 10.0f;

    BigBangField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    void Start() override;
    void Lose() override;
    bool IsToppedOut() const override;
    bool SyncPoint(uint32_t lead) override;
    void RunPhases() override;
    void PhaseAllClearCheck() override;
    bool PhaseTurnEndCheck() override;
    bool DropChainSeed() override;
    void OnChainEnd() override;
    // A chain step's attack goes to the player's own gauge, as the round's tally; the
    // opponents are hit only by the mode's attack sequence.
    void AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t flight) override;
    void SendChainAttack() override;
    void OnAllClear() override;
    void NotifyChainStartTutorial() override;
    void NotifyChainEndTutorial() override;
    bool CheckOnlineReady() override;

    int32_t GetHp() const override { return hp_.GetHp(); }
    float GetHpRatio() const override { return hp_.GetRatio(); }
    void ResetHp() override;
    bool TakeDamage() override;
    void EndRound() override;
    bool IsCharging() const override { return this->GetPhase() == kPhaseCharge; }
    uint32_t GetDamageStep() const override { return hp_.GetDamageStep(); }
    int32_t GetSeedLength() const override { return seedLength_; }
    int32_t GetPendingSeed() const override { return pendingSeed_; }
    int32_t GetLoseCount() const override { return loseCount_; }
    uint32_t GetRoundCount() const override { return roundCount_; }
    void SetSeed(int32_t length) override { pendingSeed_ = seedLength_ = length; }
    bool IsInStep(uint32_t lead) const override;
    Gumo::Vec2 GetPanOffset() const override { return pan_.GetOffset(); }
    void SetExtraChain(bool on) { extraChain_ = on; }

protected:
    [[nodiscard]] BigBangRushState* Rush() const;
    [[nodiscard]] bool RushOn() const;
    [[nodiscard]] uint32_t Handicap() const;
    void UpdateSeedLength();
    void CountLose();
    // The field's rush stage machine starts over at the next rush open.
    virtual void ResetRushStage() = 0;
    // The four-block field also forgets its combo.
    virtual void RestartAfterPattern() { this->StartEntry(); }
    [[nodiscard]] virtual bool IsFourBlock() const = 0;
    [[nodiscard]] virtual bool WasPatternCleared() const { return false; }
    // The rush field's next pattern, with the display pan.
    virtual void AdvanceRushPattern() = 0;
    // The half-time wait of the rush open or close has passed.
    [[nodiscard]] virtual bool IsRushWaitOver() const = 0;
    virtual void SendToOwnGauge(const Gumo::ChainAttackRecord& record, uint32_t frame, uint32_t flight) = 0;
    void FinishBigBang();
    // Pans the display towards the last chain's place.
    void StartPatternPan();
    void StepPatternPan();

    int32_t pendingSeed_ = 0;
    int32_t seedLength_;
    int32_t loseCount_ = 0;
    Gumo::GameMode::BigBang::HitPoints hp_;
    uint32_t roundCount_ = 0;
    bool extraChain_ = false;
    PatternPan pan_;
};

// The blob twin: 6 columns by 12 rows; its rush stages clear the field when the rush opens
// and leave it in the charge phase when the rush closes.
class BigBangBlobField final : public BigBangField<Gumo::Field::RushField> {
public:
    static constexpr int32_t kSecondLosingColumn = 4;

    BigBangBlobField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    void ResetDeathColumns() override;
    void RushStageOpen() override;
    void StartRush() override;
    void RushStageDrop() override;
    void RushStageHook() override;
    void EndRush() override;
    void RushStageReset() override;
    void NextRushPattern() override;
    void UpdateRushTimer() override;

protected:
    void ResetRushStage() override { stage_ = 0; }
    bool IsFourBlock() const override { return false; }
    void AdvanceRushPattern() override { NextRushPattern(); }
    bool IsRushWaitOver() const override { return IsRushWaitDone(); }
    void SendToOwnGauge(const Gumo::ChainAttackRecord& record, uint32_t frame, uint32_t flight) override;
};

// The four-block twin: 10 columns by 40 rows; the rush open and close of the four-block rush
// field, with the close leading to the charge phase instead of play.
class BigBangKlotanField final : public BigBangField<Klotan::GameMode::RushField> {
public:
    using BigBangField::BigBangField;

    void RunPhases() override;
    void Update() override;

protected:
    void ResetRushStage() override { rushStageReset_ = true; }
    bool IsFourBlock() const override { return true; }
    void AdvanceRushPattern() override;
    bool IsRushWaitOver() const override { return IsStageWaitOver(); }
    void SendToOwnGauge(const Gumo::ChainAttackRecord& record, uint32_t frame, uint32_t flight) override;
    bool WasPatternCleared() const override { return IsPatternCleared(); }
    // The restart also empties the playfield and forgets its block-out and combo.
    void RestartAfterPattern() override;

private:
    bool rushStageReset_ = false;
};

extern template class BigBangField<Gumo::Field::RushField>;
extern template class BigBangField<Klotan::GameMode::RushField>;

}  // namespace Gumo::GameMode::BigBang
