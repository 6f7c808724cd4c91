#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace OjamaGauge {
class GumoOjamaGaugeBase;
}
}  // namespace Gumo

namespace KloGumo::Fire {

// One mixed attack in flight to one target. It announces its garbage at the target's gauge
// when it starts, shows its hit after its flight, and commits the garbage once the target's
// own frame count reaches the landing frame. Aimed at its own player it cancels pending
// garbage at once and again when it lands, and forwards what is left to the opponents.
class Obj : public TaskBase::WorkClass {
public:
    static constexpr uint32_t kNoFieldCode = 3;

    // Made at every chain step: the memory is recycled, not asked of the application heap.
    static void* operator new(std::size_t size) { return Gumo::Obj::RecycledBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        Gumo::Obj::RecycledBlockPool::Give(block, size);
    }

    Obj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target, const Gumo::ChainAttackRecord& record,
        uint32_t startFrame, uint32_t flightFrames, uint8_t gaugeIndex);

    void Exec() override { Update(); }
    // One step; the projectile deletes itself once it has shown its hit and landed, or when
    // one of its players is gone. Answers false when it deleted itself.
    virtual bool Update();
    // Announces the attack; answers false when the projectile has already landed and deleted
    // itself (an attack without flight time on a target whose landing frame has come).
    virtual bool Start();
    virtual void Arrive();
    virtual void ApplyToTarget(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target);
    virtual void PlayHitCue(Gumo::Player::GumoPlayerBase* source);
    virtual bool CanArrive(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target);
    virtual void ForwardRest(Gumo::Player::GumoPlayerBase* source);

    [[nodiscard]] uint32_t GetAmount() const { return record_.units; }
    [[nodiscard]] bool HasHitShown() const { return hitShown_ != 0; }
    [[nodiscard]] bool IsApplied() const { return applied_ != 0; }
    [[nodiscard]] uint8_t GetTargetIndex() const { return targetIndex_; }

private:
    Gumo::Player::GumoPlayerBase* Player(uint8_t index) const;
    Gumo::OjamaGauge::GumoOjamaGaugeBase* TargetGauge(Gumo::Player::GumoPlayerBase* target) const;
    uint8_t Level() const { return static_cast<uint8_t>(record_.chain & 0xFF); }

    Gumo::ChainAttackRecord record_;
    uint8_t sourceIndex_;
    uint8_t targetIndex_;
    uint8_t gaugeIndex_;
    uint32_t flightFrames_;
    uint32_t startFrame_;
    float timer_ = 0.0f;
    uint8_t applied_ = 0;
    uint8_t hitShown_ = 0;
    uint32_t fieldCode_ = kNoFieldCode;
};

}  // namespace KloGumo::Fire
