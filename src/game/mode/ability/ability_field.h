#pragma once

#include <cstdint>

#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/klotan/field/klotan_field_classic.h"

namespace Ability::GameMode {

// What a skill-battle field needs of the skill-battle manager and mode.
class AbilityFieldHost {
public:
    virtual ~AbilityFieldHost() = default;
    virtual bool IsAlive(uint8_t player) const = 0;
    virtual int32_t GetHp(uint8_t player) const = 0;
    virtual float GetDeathPenaltyRate(uint8_t player, uint32_t penaltyCount, bool boss) const = 0;
    virtual void ApplyDamageRatio(uint8_t player, float ratio) = 0;
    virtual void TrackHpDeficit() = 0;
    virtual bool IsBossBattleDecided() const = 0;
    virtual uint32_t GetAllClearBonus(uint8_t lastChain) const = 0;
    virtual void Update(uint8_t player, uint32_t frame) = 0;
    virtual void PlayTopOutSound(uint8_t player) = 0;
    // A turn of the player's field ended (the next piece comes).
    virtual void OnTurnEnd(uint8_t /*player*/) {}
    // The player's chance field has turned back: its own field's contents are to be shown on it.
    virtual void FinishChanceFieldDisplay(uint8_t /*player*/) {}
};

constexpr int32_t kAbilityTopOutCountMax = 999;
constexpr int32_t kAbilityInitialSeed = 3;
constexpr uint32_t kAbilityBossGameKind = 6;

// The field of a skill-battle player: topping out costs HP while the player has some left,
// skills may ask for a preset chain pattern, and an all-clear pays the skill battle's bonus.
template <class FieldClass>
class AbilityField : public FieldClass {
public:
    AbilityField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height, AbilityFieldHost* host);

    // The manager's per-frame work for the player comes first in every field step.
    bool Step() override;
    void Lose() override;
    bool IsToppedOut() const override;
    bool DropChainSeed() override;
    void OnAllClear() override;
    // In the boss battle a field that waits for the boss sends no chain attack.
    void AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t value) override;
    void TurnEnd() override;
    // A chain's start and end reach the lesson script through the tutorial bridge.
    void NotifyChainStartTutorial() override;
    void NotifyChainEndTutorial() override;

    // While set, a skill's pattern is taken at the next drop but not dropped.
    void SetDropSuppressed(bool on) { dropSuppressed_ = on; }
    void SetBossWait(bool on) { bossWait_ = on; }
    bool IsBossWait() const { return bossWait_; }

    // A skill's preset pattern, dropped at the next chain-seed drop.
    void SetPendingSeed(int32_t seed) { pendingSeed_ = lastSeed_ = seed; }
    int32_t GetPendingSeed() const { return pendingSeed_; }
    int32_t GetLastSeed() const { return lastSeed_; }
    int32_t GetTopOutCount() const { return topOutCount_; }
    uint32_t GetPenaltyCount() const { return penaltyCount_; }
    // The manager's per-frame work for this player.
    void UpdateAbility(uint32_t frame);

private:
    bool IsBossSide() const;
    void RestartThink();

    AbilityFieldHost* host_;
    int32_t pendingSeed_ = 0;
    int32_t lastSeed_ = kAbilityInitialSeed;
    int32_t topOutCount_ = 0;
    uint32_t gameKind_ = 0;
    uint32_t penaltyCount_ = 0;
    bool dropSuppressed_ = false;
    bool bossWait_ = false;
};

extern template class AbilityField<Gumo::Field::GumoFieldClassic>;
extern template class AbilityField<Klotan::Field::KlotanFieldClassic>;

}  // namespace Ability::GameMode
