#pragma once
#include <cstdint>

#include "src/game/gumo/field/gumo_field_base.h"

namespace Gumo::Field {

// The blob field with a bonus phase: on request the field turns over, the player switches
// to its second garbage gauge and plays a bonus field, and later the field turns back and
// the gauges merge. Resolution phase 12 turns it over, phase 13 turns it back; each runs a
// small stage machine of two 15-frame halves.
class RushField : public GumoFieldBase {
public:
    static constexpr int kPatternCount = 5;
    static constexpr uint32_t kPhaseEnter = 12;
    static constexpr uint32_t kPhaseLeave = 13;
    static constexpr uint32_t kHalfFrames = 15;
    static constexpr uint16_t kAngleStep = 1092;
    static constexpr uint16_t kAngleThreeQuarters = 49152;

    RushField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    void Update() override { UpdateRushTimer(); }
    bool IsRushActive() const final { return rushActive_ != 0; }
    void StartEntry() override;
    int32_t GetFloatCheckRow() const final { return 1; }
    Obj::GumoObjBase* CreateObject(int32_t column, int32_t row, uint32_t kind) final;
    void RunPhases() override;
    void PhaseSpecial() override;

    virtual uint32_t GetRushStage() const final { return stage_; }
    virtual void UpdateRush() final;
    virtual void RushStageOpen();
    virtual void StartRush();
    virtual void RushStageDrop();
    virtual void RushStageHook() { TurnEnd(); }
    virtual void UpdateRushExit() final;
    virtual void RushStageNext();
    virtual void EndRush();
    virtual void RushStageReset();
    virtual void RushStageEnd() final;
    virtual void NextRushPattern();
    virtual void UpdateRushTimer();
    virtual bool RushQuery() const final { return false; }

    bool IsRushWaitDone() const;
    uint8_t GetPatternOrder(uint32_t i) const { return i < kPatternCount ? patternOrder_[i] : 0; }
    uint8_t GetPatternIndex() const { return patternIndex_; }
    uint8_t GetCurrentPattern() const { return patternOrder_[patternIndex_ % kPatternCount]; }
    float GetBoostTime() const { return boostTime_; }
    float GetScrollSpeed() const { return scrollSpeed_; }
    float GetScrollAccel() const { return scrollAccel_; }
    uint32_t GetScrollPos1() const { return scrollPos1_; }
    uint32_t GetScrollPos2() const { return scrollPos2_; }
    uint32_t GetStageStartFrame() const { return stageStartFrame_; }
    bool IsOpenVoicePending() const { return openVoicePending_ != 0; }

protected:
    void SetTurnAngle(uint32_t angle) { SetExitAngleB(static_cast<uint16_t>(angle)); }
    uint32_t TurnAngleSince(uint32_t frame) const;
    void LogRushAction(uint8_t blobKind, uint8_t otherKind);
    // The exit of the bonus phase in the timed play contexts ends the game's turns.
    void StopTimedPlay(uint32_t frame);

    uint8_t patternOrder_[kPatternCount] = {};
    uint8_t patternIndex_ = 0;
    float boostTime_ = 0.0f;
    float scrollSpeed_ = 0.0f;
    float scrollAccel_ = 0.0f;
    uint32_t scrollPos1_ = 0;
    uint32_t scrollPos2_ = 0;
    uint8_t rushActive_ = 0;
    uint32_t stage_ = 0;
    uint32_t stageStartFrame_ = 0;
    uint8_t openVoicePending_ = 1;
};

}  // namespace Gumo::Field
