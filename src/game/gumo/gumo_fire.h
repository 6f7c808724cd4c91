#pragma once
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Fire {

class Obj;

// Creates the attack projectiles of a match. The first one constructed is current until it
// is destroyed.
class Manager : public TaskBase::WorkClass, public IManager {
public:
    explicit Manager(TaskBase* owner);
    ~Manager() override;

    void FireAttack(Player::GumoPlayerBase* attacker, uint32_t force, const ChainAttackRecord& record,
                    uint32_t startFrame, uint32_t flight) override;
    void FireAtTarget(Player::GumoPlayerBase* attacker, const ChainAttackRecord& record, uint32_t startFrame,
                      uint32_t flight) override;
    // A projectile from the player to its own gauge that cancels nothing.
    virtual void SendToOwnGauge(Player::GumoPlayerBase* player, const ChainAttackRecord& record,
                                uint32_t startFrame, uint32_t flight);
    // A cancelling projectile; null when it could not be made.
    virtual Obj* CreateObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target,
                           const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight,
                           uint8_t gaugeIndex, uint8_t sourceFlag);
    // Sends an attack that was blocked back: the player's own gauge receives it, in the
    // current gauge of other, as garbage of the player's own seat.
    virtual void ForwardToAttacker(Player::GumoPlayerBase* other, Player::GumoPlayerBase* player,
                                   const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight);

    static Manager* GetCurrentManager();
};

}  // namespace Fire
}  // namespace Gumo
