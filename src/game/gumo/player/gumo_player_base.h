#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/system/task_base.h"

namespace Gumo {
class IManager;
namespace Field {
class GumoFieldBase;
}
namespace Next {
class IBase;
}
namespace Operate {
class IOperate;
}
namespace Input {
class IInput;
}
namespace Score {
class IBase;
}
namespace Think {
class IBase;
}
namespace ChainSimulate {
class ISimulator;
class IFieldWatcher;
}
namespace ChainSeed {
class ISeed;
}
namespace OjamaGauge {
class GumoOjamaGaugeBase;
}
namespace Player {

// One of the last attacks a player received.
struct AttackLogRecord {
    int32_t attacker = -1;
    uint32_t predictedChain = 0;
    uint32_t amount = 0;
    uint8_t sourceFlag = 0;
    uint8_t inFever = 0;
    uint8_t reserved[2] = {};
};
static_assert(sizeof(AttackLogRecord) == 16);

// The player of a match seat: it owns the seat's parts, steps them once per logic tick and
// carries the seat's garbage, margin-time and end-of-game logic. Every rule set's player
// derives from it.
class GumoPlayerBase : public TaskBase {
public:
    GumoPlayerBase(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character);

    virtual void SetupFromMode();
    virtual uint32_t GetState() const { return state_; }
    virtual void Start();
    virtual bool IsPlaying() const { return state_ == 1; }
    virtual void StartWin();
    virtual bool IsFinished() const { return state_ >= 3 && state_ <= 5; }
    virtual bool IsFieldStopped() const;
    virtual void LoseField();
    virtual void RequestFieldEnd();
    virtual bool IsFieldOver() const;
    virtual bool IsFieldFinished() const;
    virtual void SetMarkFlag(uint8_t mark) final { mark_ = mark; }
    virtual uint8_t GetMarkFlag() const final { return mark_; }
    virtual const RuleBlock* GetRuleBlock() const { return &rules_; }
    virtual void SetRuleBlock(const RuleBlock& rules) { rules_ = rules; }
    virtual void SetVisibleFlag(bool on);
    virtual uint32_t GetChainPower(uint32_t chainIndex) const;
    virtual uint32_t GetOjamaRate() const;
    virtual void SetRandomState(uint32_t state) { randomState_ = state; }
    virtual uint32_t Random(uint32_t n);
    virtual uint32_t GetFrameCount() const { return frameCount_; }
    virtual void SetFrameCount(uint32_t frame) final;
    virtual uint32_t GetElapsedFrames() const final;
    virtual bool HasThink() const { return hasThink_ != 0; }
    // The seat is marked as computer-controlled (whether or not its brain exists yet).
    bool IsComputer() const { return IsComputerSeat(); }
    virtual uint8_t GetPlayerIndex() const final { return playerIndex_; }
    // The sender number under which this player's garbage is counted in others' gauges.
    virtual uint32_t GetGaugeSender() const { return playerIndex_; }
    virtual uint8_t GetTeamIndex() const final { return teamIndex_; }
    virtual uint8_t GetDisplayPosition() const { return displayPosition_; }
    virtual void SetDisplayPosition(uint8_t position) { displayPosition_ = position; }
    virtual uint8_t GetCharacter() const final { return character_; }
    virtual uint32_t GetKindConstant() const final { return kindConstant_; }
    virtual Field::GumoFieldBase* GetField() const final { return field_; }
    virtual void SetField(Field::GumoFieldBase* field) { field_ = field; }
    virtual Input::IInput* GetInput() const final { return input_; }
    virtual void SetInput(Input::IInput* input) { input_ = input; }
    virtual void RequestPadFeedback(uint16_t /*code*/) {}
    virtual void RequestPadFeedbackEx(uint32_t /*channel*/, uint16_t /*code*/, uint8_t /*flag*/) {}
    virtual Next::IBase* GetNext() const final { return next_; }
    virtual void SetNext(Next::IBase* next) { next_ = next; }
    virtual Operate::IOperate* GetOperate() const final { return operate_; }
    virtual void SetOperate(Operate::IOperate* operate) { operate_ = operate; }
    virtual Score::IBase* GetScore() const { return score_; }
    virtual void SetScore(Score::IBase* score) { score_ = score; }
    virtual void SetChainSimulate(ChainSimulate::ISimulator* simulator) { chainSimulate_ = simulator; }
    virtual void SetFieldWatcher(ChainSimulate::IFieldWatcher* watcher) { fieldWatcher_ = watcher; }
    virtual void SetChainSeed(ChainSeed::ISeed* seed) { chainSeed_ = seed; }
    virtual void SetThinkLevel(uint32_t /*level*/) {}
    virtual void* GetSkillState() const { return nullptr; }
    virtual void SetCurrentGaugeIndex(uint8_t index) { currentGauge_ = index & 1; }
    virtual uint8_t GetCurrentGaugeIndex() const final { return currentGauge_; }
    virtual void SetOjamaGauge(uint32_t index, OjamaGauge::GumoOjamaGaugeBase* gauge);
    virtual void SetStatusByte(uint32_t seat, uint8_t value);
    virtual uint8_t GetStatusByte(uint32_t seat) const final;
    virtual void HoldOjamaAtTarget(uint32_t seat);
    virtual void ReleaseOjamaAtTarget(uint32_t seat);
    virtual void ReleaseOjamaAtAll();
    virtual void SetOjamaHold(uint32_t source, uint8_t hold);
    virtual void SetOjamaArrival(uint32_t source, uint32_t frame);
    virtual void EndChainToAll(uint32_t frame);
    virtual void CreateEndChainTask(uint32_t seat, uint32_t frame);
    virtual void OnOffsetHook() {}
    virtual void NotifyOffsetTargets();
    virtual void OnOffsetBy(GumoPlayerBase* /*attacker*/) {}
    virtual uint32_t GetGaugeSourceTotal(uint32_t source, int32_t gaugeIndex) const;
    virtual uint32_t GetOjamaTotal() const;
    virtual uint32_t GetCurrentGaugeSourceDue(uint32_t source) const;
    virtual uint32_t GetCurrentGaugeDue() const;
    virtual uint32_t GetOjamaDue() const;
    virtual void RefreshOjama(int32_t source);
    virtual uint32_t OffsetOjama(uint32_t attack);
    virtual uint32_t TakeDueOjama(uint32_t max, uint8_t* perSender);
    virtual uint32_t ConsumeOjama(const uint8_t* perSender);
    virtual void ClearOjama();
    virtual void PlayChainCue(uint32_t dropped);
    virtual void SetStatusFlag(uint8_t on) final { statusFlag_ = on; }
    virtual uint8_t GetStatusFlag() const { return statusFlag_; }
    virtual uint32_t GetOjamaState() const;
    virtual void ApplyPlayerSettings(uint32_t handicap, bool apply);
    virtual void SetHandicap(uint32_t percent);
    virtual uint32_t GetHandicap() const final { return handicap_; }
    virtual void SetFrozen(uint8_t on) { frozen_ = on; }
    virtual bool IsFrozen() const final { return frozen_ != 0; }
    virtual void SuspendForTutorialA();
    virtual void SuspendForTutorialB();
    virtual uint32_t GetMood() const final { return mood_; }
    virtual void SetSetupFlagBit1(bool on);
    virtual bool IsThinkDone() final;
    virtual void RunThinkAtOnce();
    virtual bool IsActive() const final { return active_ && !frozen_; }
    virtual void SetActive(uint8_t on) { active_ = on; }
    virtual bool IsFieldIdle() const;
    // Final: a step tests the network once for itself and this question.
    virtual bool WantsExtraStep() const final;
    virtual uint32_t GetLoseFrame() const { return loseFrame_; }
    virtual void MarkLoseFrame() { loseFrame_ = frameCount_; }
    virtual uint32_t GetWinFrame() const { return winFrame_; }
    virtual void MarkWinFrame() { winFrame_ = frameCount_; }
    virtual bool Step();
    // The end of a step while the manager's network is active (offline a step ends before it):
    // whether the seat steps once more this frame, and the seat's idle mark.
    virtual bool FinishOnlineStep(IManager& manager);
    // Garbage committed to a lost field that waits for the others: its waiting is looked at
    // once more now. Inside the field's own step nothing is done, as the step looks at it
    // after its work objects anyway.
    void StepOnline();
    virtual void SyncOpponentChain();
    virtual uint32_t GetInputFrame() const;
    // Counts the frames the seat stood idle online. It does nothing unless the current
    // manager's network is active, and the manager asks only then.
    virtual void CheckIdleDisconnect();
    virtual void SetIdle(bool on) final { idle_ = on ? 1 : 0; }
    virtual bool IsIdle() const final { return idle_ != 0; }
    virtual void SetForcedEnd(uint8_t on) final { forcedEnd_ = on; }
    virtual bool IsForcedEnd() const final { return forcedEnd_ != 0; }
    virtual uint32_t GetOperateValue(uint32_t index) const final;
    virtual uint32_t GetDangerCount() const final { return dangerCount_; }
    virtual uint8_t GetReached30() const final { return reached30_; }
    virtual uint8_t GetReached42() const final { return reached42_; }
    virtual bool IsGumoPlayer() const { return true; }
    virtual uint8_t GetDanger() const final { return danger_; }
    virtual void ConfirmFieldSync();
    virtual uint32_t GetRandomState() const final { return randomState_; }
    virtual void UpdateOjamaRate();
    // The state update's hooks. A class that leaves one at this empty default stops being
    // asked for it after the first call; an override must not call the default.
    virtual void StepFeverHook() { defaultHooks_ |= kDefaultFeverHook; }
    virtual void OnFieldFinished();
    virtual void StateZeroHook() {}
    virtual void StepField();
    virtual void UpdateMood();
    virtual bool UpdateDanger();
    virtual bool UpdateTimeDanger() final;
    virtual bool UpdateFillDanger();
    virtual bool UpdateFillDanger2();
    virtual void UpdateFillMarks() final;
    virtual void PlayFinishCue();
    virtual void PlayFinishCueAndClearMark();
    virtual void UpdateState() final;
    virtual uint32_t GetMarginRatio(int32_t level) const;
    virtual bool IsEndStepAllowed() const;
    virtual bool StepsPartsInUpdate() const {
        defaultHooks_ |= kDefaultStepsParts;
        return true;
    }
    virtual void AfterStateHook() { defaultHooks_ |= kDefaultAfterStateHook; }
    virtual void AfterWinHook() {}
    virtual void AfterMoodHook() { defaultHooks_ |= kDefaultAfterMoodHook; }
    // Told when the field asks for the next piece.
    virtual void OnPieceRequested() {}
    // Whether the seat is in fever (the attack log notes it; fever players answer).
    virtual uint8_t GetFeverStateByte() const { return 0; }
    // A projectile of this player shakes its target with a fixed strength instead of the
    // chain count.
    virtual bool UsesFixedHitShake() const { return false; }

    // Non-virtual operations.
    // Inline: the danger checks and the match runner ask for a gauge several times a tick.
    OjamaGauge::GumoOjamaGaugeBase* GetOjamaGauge(int32_t index) const {
        if (index < 0) return gauges_[currentGauge_ & 1];
        return index < 2 ? gauges_[index] : nullptr;
    }
    void MergeSecondGauge();
    void ShowGauge(uint32_t index);
    void ResetOjamaState();
    void SetThink(Think::IBase* think, uint32_t level);
    Think::IBase* GetThink() const { return think_; }
    ChainSimulate::ISimulator* GetChainSimulate() const { return chainSimulate_; }
    ChainSimulate::IFieldWatcher* GetFieldWatcher() const { return fieldWatcher_; }
    ChainSeed::ISeed* GetChainSeed() const { return chainSeed_; }
    void UpdateGauges();
    void SetResultFlag(uint8_t value) { resultByte_ = value; }
    uint8_t GetResultFlag() const { return resultByte_; }
    uint8_t GetEndFlag() const { return endFlag_; }
    void SetEndFlag(uint8_t on) { endFlag_ = on; }
    uint32_t GetChainPowerExtra(uint32_t chainIndex) const;
    int32_t GetTimeLevel() const;
    GameState::PlayerSetup* GetSetup() const;
    void RewindFrames(uint32_t n) { frameCount_ = frameCount_ >= n ? frameCount_ - n : 0; }
    void PushAttackLog(const AttackLogRecord& record);
    const AttackLogRecord& FindAttackLogForPending() const;
    const AttackLogRecord& GetAttackLog(uint32_t index) const { return attackLog_[index % 16]; }
    uint32_t GetAttackLogCount() const { return attackLogCount_; }
    uint32_t GetThinkValue() const;
    void SetChainPowerStep(uint32_t step) { chainPowerStep_ = step; }
    uint16_t GetCurrentOjamaRate() const { return ojamaRate_; }
    // The field's free cells, counted once after each state update when first asked (by the
    // update's own danger check when it runs): most seats and most ticks never ask.
    int32_t GetFreeCells() const;
    bool IsInDanger() const { return inDanger_ != 0; }
    uint8_t GetDanger2() const { return danger2_; }
    uint8_t GetTargetRotation() const { return targetRotation_; }
    uint8_t GetOffsetFlag(uint32_t seat) const { return seat < 4 ? offsetFlags_[seat] : 0; }
    uint32_t GetEndWait() const { return endWait_; }
    void SetState(uint32_t state) { state_ = state; }

protected:
    uint32_t SenderCount() const;
    bool IsComputerSeat() const;
    int32_t CountFreeCells() const;
    // The objects the field counts in its playable columns, of which there are `cols`.
    int32_t CountColumnObjects(int32_t cols) const;
    // The garbage on its way that the field's simulated chain does not cancel.
    int32_t CountIncomingOjama() const;
    // CountIncomingOjama for the danger tests: the tests of one UpdateDanger count it once.
    int32_t IncomingOjamaForDanger();
    // Hooks known to be the base's empty default (set by the defaults themselves).
    static constexpr uint8_t kDefaultFeverHook = 0x1;
    static constexpr uint8_t kDefaultStepsParts = 0x2;
    static constexpr uint8_t kDefaultAfterStateHook = 0x4;
    static constexpr uint8_t kDefaultAfterMoodHook = 0x8;
    [[nodiscard]] bool IsDefaultHook(uint8_t hook) const { return (defaultHooks_ & hook) != 0; }

    uint32_t state_ = 0;
    uint32_t endWait_ = 0;
    uint32_t randomState_ = 0;
    uint8_t hasThink_ = 0;
    uint8_t playerIndex_;
    uint8_t teamIndex_;
    uint8_t character_;
    uint8_t displayPosition_ = 0;
    uint32_t frameCount_ = 0;
    uint32_t loseFrame_ = 0;
    uint32_t winFrame_ = 0;
    uint32_t idleFrames_ = 0;
    uint8_t idle_ = 0;
    uint8_t forcedEnd_ = 0;
    Field::GumoFieldBase* field_ = nullptr;
    Input::IInput* input_ = nullptr;
    Next::IBase* next_ = nullptr;
    Operate::IOperate* operate_ = nullptr;
    uint8_t targetRotation_ = 0;
    uint8_t currentGauge_ = 0;
    OjamaGauge::GumoOjamaGaugeBase* gauges_[2] = {nullptr, nullptr};
    Score::IBase* score_ = nullptr;
    ChainSimulate::ISimulator* chainSimulate_ = nullptr;
    ChainSimulate::IFieldWatcher* fieldWatcher_ = nullptr;
    ChainSeed::ISeed* chainSeed_ = nullptr;
    Think::IBase* think_ = nullptr;
    RuleBlock rules_{};
    uint32_t chainPower_[24] = {};
    uint32_t chainPowerStep_ = 0;
    uint32_t handicap_ = 1;
    uint16_t ojamaRate_ = 0;
    uint8_t offsetFlags_[4] = {};
    uint8_t statusBytes_[4] = {};
    uint8_t statusFlag_ = 0;
    uint8_t frozen_ = 0;
    uint8_t sceneHold_ = 0;
    uint32_t mood_ = 0;
    uint8_t active_ = 1;
    uint8_t danger_ = 0;
    uint8_t danger2_ = 0;
    uint32_t danger2Frames_ = 0;
    mutable int32_t freeCells_ = 0;
    // Set by a state update; the field does not change between it and the danger checks
    // that read the count, so counting at the first read gives the same number.
    mutable uint8_t freeCellsDue_ = 0;
    uint8_t inDanger_ = 0;
    // Within UpdateDanger: the gauges and the field stand still while its tests run.
    uint8_t dangerUpdating_ = 0;
    uint8_t incomingKnown_ = 0;
    int32_t incomingForDanger_ = 0;
    mutable uint8_t defaultHooks_ = 0;
    uint32_t dangerCount_ = 0;
    uint8_t reached30_ = 0;
    uint8_t reached42_ = 0;
    uint32_t kindConstant_ = 10;
    AttackLogRecord attackLog_[16];
    uint32_t attackLogCount_ = 0;
    uint8_t mark_ = 0;
    uint8_t endFlag_ = 0;
    uint8_t resultByte_ = 0;
};

}  // namespace Player
}  // namespace Gumo
