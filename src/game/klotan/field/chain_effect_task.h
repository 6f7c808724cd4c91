#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Klotan::Field {
class KlotanFieldClassic;

// Plays one four-block clear out over time: the cut-in, the after-clear hook, the delivery
// of the attack, and last the release of the field's phase hold. It lives on the field's
// first worker task and holds the field's step back at its cancel point until the online
// sync point is passed.
class ChainEffectTask : public TaskBase::WorkClass, public Gumo::Field::StepObserver {
public:
    static constexpr uint32_t kCutInDelay = 22;
    static constexpr uint32_t kEffectDelay = 30;

    // Made at every clear: the memory is recycled, not asked of the application heap.
    static void* operator new(std::size_t size) { return Gumo::Obj::RecycledBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        Gumo::Obj::RecycledBlockPool::Give(block, size);
    }

    ChainEffectTask(Gumo::Player::GumoPlayerBase* player, const Gumo::ChainAttackRecord& record, int32_t comboMinusOne,
                    uint32_t lines, uint32_t cutInValue, uint8_t bigCounter, uint32_t thirdDelay);
    ~ChainEffectTask() override;

    void Exec() final;
    bool MayStepGoOn() final;
    int32_t GetState() const { return state_; }

    // The third delay by lines cleared.
    static uint32_t ThirdDelayFor(uint32_t lines);

private:
    bool HasCome(uint32_t delay) const;
    bool SyncPassed() const;

    Gumo::ChainAttackRecord record_;
    int32_t comboMinusOne_;
    int32_t lines_;
    uint32_t cutInValue_;
    Gumo::Player::GumoPlayerBase* player_;
    KlotanFieldClassic* field_;
    Gumo::Vec2 anchor_;
    uint8_t bigCounter_;
    int32_t state_ = 0;
    uint32_t startFrame_;
    float speed_;
    uint32_t delays_[3];
    uint8_t observing_ = 0;
};

}  // namespace Klotan::Field
