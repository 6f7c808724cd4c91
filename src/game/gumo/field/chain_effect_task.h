#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Field {
class GumoFieldBase;

// Plays one erasing chain step out over time: the chain sound, the erase and chain reports,
// the attack effect, and last the release of the field's phase hold, which lets the chain go
// on. It hangs under the field's first worker task and deletes itself.
class ChainEffectTask : public TaskBase::WorkClass {
public:
    // Made at every chain step: the memory is recycled, not asked of the application heap.
    static void* operator new(std::size_t size) { return Obj::RecycledBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        Obj::RecycledBlockPool::Give(block, size);
    }

    ChainEffectTask(Player::GumoPlayerBase* player, Vec2 erasePosition, const ChainAttackRecord& record,
                    uint32_t seWait, uint32_t effectWait, uint32_t fireWait, uint8_t counterFlag);

    void Exec() final;
    virtual bool ShouldPlaySound() const final { return true; }
    uint32_t GetState() const { return state_; }

private:
    bool HasCome(uint32_t wait) const;

    ChainAttackRecord record_;
    Player::GumoPlayerBase* player_;
    GumoFieldBase* field_;
    Vec2 position_;
    uint8_t counter_;
    uint32_t state_ = 0;
    uint32_t startFrame_;
    float speed_;
    uint32_t seWait_;
    uint32_t effectWait_;
    uint32_t fireWait_;
    uint8_t chainByte_;
    uint8_t predictedByte_;
};

}  // namespace Field
}  // namespace Gumo
