#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace OjamaGauge {
class GumoOjamaGaugeBase;
}
namespace Fire {

// One attack in flight. It announces its garbage at the target's gauge when it starts and
// lands on the target's own frame count, so every machine of an online match lands it on
// the same frame; then it commits the garbage and lets the attacker's hold go. Until it may
// land it holds the target field's step back.
class Obj : public TaskBase::WorkClass, public Field::StepObserver {
public:
    // Made at every chain step: the memory is recycled, not asked of the application heap.
    static void* operator new(std::size_t size) { return Gumo::Obj::RecycledBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        Gumo::Obj::RecycledBlockPool::Give(block, size);
    }

    Obj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target, const ChainAttackRecord& record,
        uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex, uint8_t sourceFlag, uint8_t isOffset);
    ~Obj() override;

    void Exec() override { Update(); }
    bool MayStepGoOn() override { return CheckCancelFrame(); }

    // One frame of flight; the projectile deletes itself once it has arrived and landed.
    virtual void Update();
    virtual void Launch();
    virtual void SetForced() { forced_ = 1; }
    virtual void Arrive();
    virtual void Deliver(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target);
    virtual void PlayHitSound();
    virtual bool CanLand(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target);
    virtual void ForwardRemaining(Player::GumoPlayerBase* target);
    virtual void RequestHitEffect();
    virtual Player::GumoPlayerBase* GetPlayer(uint32_t seat) const;

    // True while the target may step on: before the landing frame, and from it on when the
    // projectile may land.
    bool CheckCancelFrame();
    OjamaGauge::GumoOjamaGaugeBase* GetTargetGauge(Player::GumoPlayerBase* target) const;

    uint32_t GetLandingFrame() const { return startFrame_ + flight_; }
    const ChainAttackRecord& GetRecord() const { return record_; }
    bool HasReached() const { return reached_ != 0; }
    bool HasLanded() const { return landed_ != 0; }
    bool IsOffset() const { return isOffset_ != 0; }
    bool IsForced() const { return forced_ != 0; }
    uint8_t GetAttackerIndex() const { return attackerIndex_; }
    // The attacker's sender number in the target's gauges.
    uint32_t GetSenderNumber() const { return senderNumber_; }
    uint8_t GetTargetIndex() const { return targetIndex_; }
    void SetHitColour(uint32_t colour) { hitColour_ = colour; }

protected:
    // Rules that change what a projectile carries when it is launched (the four-block
    // offset against the own team) write its record through this.
    ChainAttackRecord& MutableRecord() { return record_; }

private:
    // One frame; true when the projectile is finished.
    bool Step();
    bool BetweenTeams(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target) const;
    void AnnounceBetweenTeams(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target);
    void LandOffset(Player::GumoPlayerBase* target);

    ChainAttackRecord record_;
    uint8_t attackerIndex_;
    uint32_t senderNumber_;
    uint8_t targetIndex_;
    uint8_t gaugeIndex_;
    uint32_t flight_;
    uint32_t startFrame_;
    float progress_ = 0.0f;
    uint8_t reached_ = 0;
    uint8_t landed_ = 0;
    uint8_t isOffset_;
    uint8_t reflected_ = 0;
    uint8_t forced_ = 0;
    uint32_t fieldValue_ = 3;
    uint8_t sourceFlag_;
    uint32_t hitColour_ = 0;
    uint8_t finished_ = 0;
    TaskRef targetField_;
};

}  // namespace Fire
}  // namespace Gumo
