#pragma once
#include <cstdint>

#include "src/game/gumo/fire_manager_interface.h"
#include "src/system/task_base.h"

namespace Klotan::Fire {
class Obj;

// The attack projectiles of the four-block players. While it exists it is the current
// four-block projectile manager.
class Manager : public TaskBase::WorkClass, public Gumo::Fire::IManager {
public:
    explicit Manager(TaskBase* owner);
    ~Manager() override;

    static Manager* GetCurrent();

    // A projectile at every player of another team.
    void FireAttack(Gumo::Player::GumoPlayerBase* source, uint32_t withOffset, const Gumo::ChainAttackRecord& record,
                    uint32_t startFrame, uint32_t flight) override;
    // A projectile at the source itself that first offsets its own garbage.
    void FireAtTarget(Gumo::Player::GumoPlayerBase* source, const Gumo::ChainAttackRecord& record, uint32_t startFrame,
                      uint32_t flight) override;
    // A projectile from the source to its own gauge that offsets nothing.
    virtual void SendToOwnGauge(Gumo::Player::GumoPlayerBase* source, const Gumo::ChainAttackRecord& record,
                                uint32_t startFrame, uint32_t flight);
    virtual Obj* CreateObj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
                           const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flight,
                           uint8_t gaugeChoice, uint8_t flag);
};

}  // namespace Klotan::Fire
