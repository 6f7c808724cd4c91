#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "src/game/mode/ability/chance_condition.h"

namespace app::ability {

// What chance time reads and drives in a boss battle: the relay's per-player records, the
// boss's damage, the players' fields and the displays.
class ChanceTimeHost {
public:
    virtual ~ChanceTimeHost() = default;
    // 0 while the boss battle is open.
    virtual int32_t GetBossBattleState() const = 0;
    // The relay's per-participant chance count, its flag and its status (2: lost).
    virtual int32_t GetRelayChanceCount(int32_t participant) const = 0;
    virtual bool IsRelayChanceFlagSet(int32_t participant) const = 0;
    virtual uint32_t GetRelayStatus(int32_t participant) const = 0;
    virtual bool IsLocalPlayerCleared() const = 0;
    // A registered player reports a play state other than 0.
    virtual bool IsAnyPlayerPlaying() const = 0;
    // A participant or the boss is activating a skill.
    virtual bool IsAnySkillBusy() const = 0;
    virtual bool IsChanceTimeBlocked() const { return false; }

    // The task window takes a new start condition and shows it.
    virtual void ShowCondition(uint8_t kind, int32_t value) = 0;
    // The task window takes the game's first condition without showing it yet.
    virtual void SetConditionValues(uint8_t /*kind*/, int32_t /*value*/) {}
    virtual void ShowRemainder(uint32_t remainder) = 0;
    virtual void ShowTimer(int32_t seconds) = 0;
    virtual void HideTimer() = 0;
    virtual void SwapInChanceFields() = 0;
    virtual void MarkChanceFieldsEnding() = 0;
    virtual bool HaveChanceFieldsEnded() const = 0;
    virtual void SwapBackNormalFields() = 0;
    virtual void KillChanceFields() = 0;
    virtual void SuspendField(uint8_t player) = 0;
    virtual void ResumeSuspendedFields() = 0;
    virtual void SendStartChanceTime(uint16_t chanceIndex) = 0;
    virtual void SendFinishChanceTime() = 0;
};

constexpr uint32_t kChanceUnknownRemainder = 0xFFFFFFFFu;
enum ChanceConditionKind : uint8_t { kChanceTotalDamage = 1, kChanceOneDamage = 2, kChanceSurvival = 3 };

// A start condition of chance time.
class ChanceTimeStartCheck {
public:
    virtual ~ChanceTimeStartCheck() = default;
    virtual bool IsMet() const = 0;
    virtual uint32_t GetRemainder() const = 0;
    virtual void Update(float /*seconds*/) {}
    // A hit on the boss while the check runs.
    virtual void AddDamage(uint32_t /*damage*/) {}
};

// The boss's damage since the check began reaches a total, or one hit reaches a size.
class ChanceDamageCheck final : public ChanceTimeStartCheck {
public:
    ChanceDamageCheck(bool oneHit, uint32_t target) : oneHit_(oneHit), target_(target) {}
    bool IsMet() const override { return Reached() >= target_; }
    uint32_t GetRemainder() const override;
    void AddDamage(uint32_t damage) override;

private:
    uint64_t Reached() const { return oneHit_ ? largest_ : total_; }

    bool oneHit_;
    uint32_t target_;
    uint64_t total_ = 0;
    uint32_t largest_ = 0;
};

// The players survive a number of seconds; no time counts while a participant has lost.
class ChanceSurvivalCheck final : public ChanceTimeStartCheck {
public:
    ChanceSurvivalCheck(const ChanceTimeHost& host, int32_t participants, float target);
    bool IsMet() const override { return elapsed_ >= target_; }
    uint32_t GetRemainder() const override;
    void Update(float seconds) override;

private:
    const ChanceTimeHost& host_;
    int32_t participants_;
    float elapsed_ = 0.0f;
    float target_;
};

// The chance-time values of the boss parameters.
struct ChanceTimeSettings {
    ChanceTimeRecords records{};
    std::array<float, 4> durations{};  // by participant count 1..4
    float coolTime = 0.0f;
    int32_t difficulty = 0;
    int32_t participants = 1;
};

enum class ChanceState : uint8_t { kIdle, kStart, kWaitCondition, kRequestChance, kChanceTime, kChanceEnd, kCooldown, kFinished };

// Chance time of the boss battle: conditions drawn from the shared sequence, the swap to
// chance fields for a fixed time, the way back and a cool-down.
class AbilityChanceManager {
public:
    AbilityChanceManager(ChanceTimeHost& host, const ChanceTimeSettings& settings);

    // The game starts: the sequence from the continue count and the shared seed.
    void InitializeGame(uint32_t continueCount, uint32_t sharedSeed);
    void FinalizeGame();
    // A registered player's turn ended.
    void OnTurnEnd(uint8_t player, bool registered);
    void SetPaused(bool paused) { paused_ = paused; }
    void OnBossDamaged(uint32_t damage) {
        if (check_) check_->AddDamage(damage);
    }
    void Update(float seconds);

    ChanceState State() const { return state_; }
    ChanceCondition Condition() const { return condition_; }
    int32_t ChanceIndex() const { return sequence_.Index(); }
    float ChanceTimer() const { return chanceTimer_; }
    float CoolTimer() const { return coolTimer_; }
    bool IsRunning() const { return (flags_ & kFlagRunning) != 0; }
    const ChanceTimeStartCheck* StartCheck() const { return check_.get(); }

private:
    static constexpr uint8_t kFlagTurnEnded = 1;
    static constexpr uint8_t kFlagRunning = 2;

    void Enter(ChanceState next);
    void Exit(ChanceState leaving);
    void DrawCondition();
    void MakeCheck();
    int32_t FurthestRelayedIndex() const;
    bool IsDecided() const { return host_.GetBossBattleState() != 0; }
    void UpdateWaitCondition(float seconds);
    void UpdateChanceTime(float seconds);

    ChanceTimeHost& host_;
    ChanceTimeSettings settings_;
    ChanceSequence sequence_;
    ChanceCondition condition_;
    std::unique_ptr<ChanceTimeStartCheck> check_;
    ChanceState state_ = ChanceState::kIdle;
    float chanceTimer_ = 0.0f;
    float coolTimer_ = 0.0f;
    int64_t shownRemainder_ = -1;
    int32_t shownSeconds_ = -1;
    uint32_t requestKind_ = 0;
    uint8_t flags_ = 0;
    bool paused_ = false;
};

}  // namespace app::ability
