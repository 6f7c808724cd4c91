#pragma once
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace KloGumo::Fire {
class Obj;

// Launches the mixed rules' attacks: one projectile per player of another team, or one
// aimed at the attacker itself to cancel its own pending garbage.
class Manager : public TaskBase::WorkClass {
public:
    explicit Manager(TaskBase* owner);
    ~Manager() override;

    // The mixed projectile manager of the running match, or null.
    static Manager* GetCurrent();

    virtual void FireAttack(Gumo::Player::GumoPlayerBase* source, uint32_t forward, const Gumo::ChainAttackRecord& record,
                            uint32_t startFrame, uint32_t flightFrames);
    virtual void FireAtTarget(Gumo::Player::GumoPlayerBase* player, const Gumo::ChainAttackRecord& record,
                              uint32_t startFrame, uint32_t flightFrames);
    // Makes and starts one projectile; null when it landed at once and is gone.
    virtual Obj* CreateObj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
                           const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flightFrames,
                           uint8_t gaugeIndex);
};

}  // namespace KloGumo::Fire
