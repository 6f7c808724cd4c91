#pragma once
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Fire {

// The attack projectiles of a match, as the field launches them. One instance is current.
class IManager {
public:
    virtual ~IManager() = default;
    static IManager* GetCurrent();
    static void SetCurrent(IManager* manager);

    // An attack that flies to every opponent; force marks an attack passed on by a landing
    // projectile.
    virtual void FireAttack(Player::GumoPlayerBase* attacker, uint32_t force, const ChainAttackRecord& record,
                            uint32_t startFrame, uint32_t flight) = 0;
    // An attack that first cancels the attacker's own pending garbage.
    virtual void FireAtTarget(Player::GumoPlayerBase* attacker, const ChainAttackRecord& record,
                              uint32_t startFrame, uint32_t flight) = 0;
};

}  // namespace Fire
}  // namespace Gumo
