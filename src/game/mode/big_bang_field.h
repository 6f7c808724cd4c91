#pragma once
#include <cstdint>

#include "src/game/mode/big_bang_rules.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::GameMode::BigBang {

// What the big-bang mode asks of a player's field, whatever its rule set.
class IBigBangField {
public:
    // Field phases of the round beside the rush field's own (12 rush open, 13 rush close).
    static constexpr uint32_t kPhaseRushOpen = 12;
    static constexpr uint32_t kPhaseRushClose = 13;
    static constexpr uint32_t kPhaseCharge = 14;
    static constexpr uint32_t kPhaseAttackA = 15;
    static constexpr uint32_t kPhaseAttackB = 16;
    static constexpr int32_t kLoseCountMax = 999;

    virtual ~IBigBangField() = default;

    [[nodiscard]] virtual int32_t GetHp() const = 0;
    // Hit points left over those at the last reset; 0 before a reset.
    [[nodiscard]] virtual float GetHpRatio() const = 0;
    // Sets the hit points from the table by the opponents and the player's handicap.
    virtual void ResetHp() = 0;
    // One hit of the attack sequence; true when it emptied the hit points.
    virtual bool TakeDamage() = 0;
    // The end of the attack sequence: an empty field loses, the round's score is booked.
    virtual void EndRound() = 0;
    [[nodiscard]] virtual bool IsCharging() const = 0;
    [[nodiscard]] virtual uint32_t GetDamageStep() const = 0;
    [[nodiscard]] virtual int32_t GetSeedLength() const = 0;
    [[nodiscard]] virtual int32_t GetPendingSeed() const = 0;
    [[nodiscard]] virtual int32_t GetLoseCount() const = 0;
    [[nodiscard]] virtual uint32_t GetRoundCount() const = 0;
    // Sets the length of the current and the next pattern.
    virtual void SetSeed(int32_t length) = 0;
};

// The field of a player of the big-bang game, or null.
[[nodiscard]] IBigBangField* BigBangFieldOf(const Gumo::Player::GumoPlayerBase* player);

// A pattern played or lost: the next pattern's length and what the player hears and sees.
struct SeedLengthStep {
    int32_t seedLength;
    // 18 beaten, 19 missed, 0 none.
    uint32_t voice;
    // 1 beaten, 0 missed, -1 nothing shown.
    int32_t shown;
};
// The next pattern after one of `seedLength` was fired as a chain of `lastChain` (0 for a
// pattern lost). A four-block field that cleared its pattern counts as beaten.
[[nodiscard]] SeedLengthStep NextSeedLength(int32_t seedLength, int32_t lastChain, bool extraChain, bool fourBlock,
                                            bool patternCleared);

}  // namespace Gumo::GameMode::BigBang
