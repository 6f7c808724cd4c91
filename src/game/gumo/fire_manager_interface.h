#pragma once
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Fire {

// The attack projectiles of a match, as the field launches them.
class IManager {
public:
    virtual ~IManager() = default;
    static IManager* GetCurrent();
    static void SetCurrent(IManager* manager);

    // An attack that first cancels the attacker's own pending garbage.
    virtual void FireAtTarget(Player::GumoPlayerBase* player, const ChainAttackRecord& record,
                              uint32_t frame, uint32_t value) = 0;
    virtual void FireAttack(Player::GumoPlayerBase* player, uint32_t kind,
                            const ChainAttackRecord& record, uint32_t frame, uint32_t value) = 0;
};

}  // namespace Fire
}  // namespace Gumo
