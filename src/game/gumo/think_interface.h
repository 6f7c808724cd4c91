#pragma once
#include <cstdint>

namespace Gumo {
namespace Operate {
class IOperate;
}
namespace Think {

// The computer-player brain as the rules drive it.
class IBase {
public:
    virtual ~IBase() = default;
    // One thinking step: 0 new turn or restart, 1 after a decision, 2 the landed piece erases.
    virtual void Update(uint32_t mode) = 0;
    virtual void Start(uint32_t flag, Operate::IOperate* operate) = 0;
    virtual void ResetCounters() = 0;
    virtual void StepFrame() = 0;
    virtual bool IsDone() = 0;
    virtual bool IsDecisionReady() = 0;
    virtual bool IsResultFinal() { return false; }
    virtual void Finish() {}
    virtual uint32_t GetValue() { return 0; }
    virtual bool IsThinking() = 0;
    virtual bool HasDecided() = 0;
    virtual void TakeDecision() = 0;
    virtual bool KeepsPlan() = 0;
    virtual void AddWaitFrames(uint8_t chainLength) = 0;
    virtual void SetTarget(uint8_t /*column*/, uint8_t /*row*/, uint8_t /*key*/) {}
    // True when the brain must not be restarted after the field content changed under it.
    virtual bool IsRestartBlocked() { return false; }
    // Slowed-down moves while an opponent's item hinders this player: kind 0 in the dark,
    // kind 1 at raised speed.
    virtual void SetHinderedMoves(uint32_t /*kind*/, bool /*on*/) {}
};

}  // namespace Think
}  // namespace Gumo
