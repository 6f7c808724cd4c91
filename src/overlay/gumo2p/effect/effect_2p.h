#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/effect/effect_base.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"

namespace Gumo::P2P {

class FireEffectGumoTask;
class FireEffectKlotTask;
class Field2PBase;

// The blob match scene's effect manager: it turns the rules' requests into display tasks over
// the players' field displays. What the displays do not show yet (and everything while the
// scene draws nothing) is accepted and dropped; the game-start call is idle at once and the
// charge warning is none. No request changes the rules or draws from the match's generator.
class Effect2P final : public Effect2PRequests<Effect::Base> {
public:
    explicit Effect2P(TaskBase* owner);
    ~Effect2P() override = default;

    // The current match's blob effect manager (null outside a blob match scene).
    [[nodiscard]] static Effect2P* GetInstance();

    void RequestAttackGumo(uint8_t from, uint8_t target, Vec2 position, uint32_t flight, uint32_t power,
                           uint32_t colour) override;
    void RequestAttackGumo2(uint8_t from, uint8_t target, uint32_t flight, uint32_t power, uint32_t colour) override;
    // A four-block attack from a cell of the sender's field (its first cleared row).
    void RequestAttackKlot(uint8_t from, uint8_t target, Vec2 cell, uint32_t flight, uint32_t rows,
                           uint32_t power) override;
    void RequestAttackKlot2(uint8_t from, uint8_t target, uint32_t flight, uint32_t power, uint32_t colour) override;
    void RequestPopEffect(uint8_t player, Vec2 position, uint32_t kind) override;
    void RequestPopEffect2(uint8_t player, Vec2 position, uint32_t kind) override;
    void RequestFeverTimeAdd(uint8_t player, Vec2 position) override;
    void RequestPerfectClear(uint8_t player) override;
    void RequestLevelUp(uint8_t player) override;
    void RequestKlotanFall(uint8_t player, uint16_t piece, Vec2 position, uint32_t a, uint32_t b) override;
    ClearDisplay* RequestRen(uint8_t player) override { return RenNotice(player); }
    void RequestFireHitGumo2(uint8_t player, Vec2 position, uint32_t a, int32_t b) override;
    // The blob and four-block attacks too.
    void PrepareRulesPlayerEffects(uint8_t player, TaskBase* rules, Field2PBase* display) override;

protected:
    // The blob projectile from a cell of the sender's field (its anchor without one) to the
    // receiver's gauge, counted in its colour while it flies.
    virtual void CreateGumoProjectile(uint8_t from, uint8_t to, const Vec2* cell, uint32_t flight, uint32_t power,
                                      uint32_t colour);
    // The four-block projectile from a cell of the sender's four-block field (its anchor
    // without one) to the receiver's gauge.
    virtual void CreateKlotProjectile(uint8_t from, uint8_t to, const Vec2* cell, uint32_t flight, uint32_t power);

private:
    // Where a projectile starts and the size it flies at; false when either player or display
    // is missing.
    bool AimProjectile(uint8_t from, uint8_t to, TailLaunch* launch) const;

    std::array<ReusableEffects<FireEffectGumoTask, kAttackSlots>, kPlayers> gumoAttacks_{};
    std::array<ReusableEffects<FireEffectKlotTask, kAttackSlots>, kPlayers> klotAttacks_{};
};

}  // namespace Gumo::P2P
