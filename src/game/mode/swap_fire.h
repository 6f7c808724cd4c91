#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_fire_obj.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/fire/klotan_fire_obj.h"

namespace Gumo::GameMode::Swap {

// A projectile's sender is the side that chained; its target is whichever side of the target
// slot is in front when the projectile asks, so an attack aimed at one side lands on the other
// when the slot swaps in flight.
Player::GumoPlayerBase* ResolveFirePlayer(uint32_t seat, uint32_t senderSeat, bool senderIsBlob);

class GumoFireObj final : public Fire::Obj {
public:
    GumoFireObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target, const ChainAttackRecord& record,
                uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex, uint8_t sourceFlag);
    Player::GumoPlayerBase* GetPlayer(uint32_t seat) const override;
    [[nodiscard]] bool IsTargetOwnKind() const { return targetIsOwnKind_ != 0; }

private:
    uint8_t sourceIsOwnKind_;
    uint8_t targetIsOwnKind_;
};

class KlotanFireObj final : public ::Klotan::Fire::Obj {
public:
    KlotanFireObj(Player::GumoPlayerBase* source, Player::GumoPlayerBase* target, const ChainAttackRecord& record,
                  uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex, uint8_t flag);
    Player::GumoPlayerBase* GetPlayer(uint32_t seat) const override;
    [[nodiscard]] bool IsTargetOwnKind() const { return targetIsOwnKind_ != 0; }

private:
    uint8_t sourceIsOwnKind_;
    uint8_t targetIsOwnKind_;
};

// The blob projectile manager of the swap mode: every attack goes to the front side of each
// slot of another team, whatever its rule set, and flies four frames longer.
class GumoFireManager final : public Fire::Manager {
public:
    static constexpr uint32_t kExtraFlight = 4;

    using Fire::Manager::Manager;
    void FireAttack(Player::GumoPlayerBase* attacker, uint32_t force, const ChainAttackRecord& record,
                    uint32_t startFrame, uint32_t flight) override;
    Fire::Obj* CreateObj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target,
                         const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex,
                         uint8_t sourceFlag) override;
};

// The four-block projectile manager of the swap mode.
class KlotanFireManager final : public ::Klotan::Fire::Manager {
public:
    using ::Klotan::Fire::Manager::Manager;
    ::Klotan::Fire::Obj* CreateObj(Player::GumoPlayerBase* source, Player::GumoPlayerBase* target,
                                 const ChainAttackRecord& record, uint32_t startFrame, uint32_t flight,
                                 uint8_t gaugeChoice, uint8_t flag) override;
};

}  // namespace Gumo::GameMode::Swap
