#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Field {

// Delivers a finished chain's garbage to one target player at a given frame: the target is
// told the sender's garbage arrives and the sender releases its hold there.
class EndChainTask : public TaskBase::WorkClass {
public:
    // Made at every chain step: the memory is recycled, not asked of the application heap.
    static void* operator new(std::size_t size) { return Obj::RecycledBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        Obj::RecycledBlockPool::Give(block, size);
    }

    EndChainTask(Player::GumoPlayerBase* sender, bool senderIsGumo, Player::GumoPlayerBase* target,
                 uint32_t frame);
    void Exec() final;
    bool IsDone() const { return done_ != 0; }

private:
    // One delivery attempt; false when the task is finished and should go away.
    bool TryDeliver();

    uint32_t frame_;
    uint8_t senderIndex_;
    uint8_t targetIndex_;
    uint8_t senderIsGumo_;
    uint8_t done_ = 0;
};

}  // namespace Field
}  // namespace Gumo
