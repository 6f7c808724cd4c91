#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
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
    // Online, whether this player is in step with every other within the lead; offline
    // always.
    [[nodiscard]] virtual bool IsInStep(uint32_t lead) const = 0;
    // Where the display pan of a new pattern has moved the field.
    [[nodiscard]] virtual Gumo::Vec2 GetPanOffset() const = 0;
};

// The display pan of a new pattern: the field eases from where it stands towards the place
// the last chain went off, holds there, then drifts back to rest.
class PatternPan {
public:
    static constexpr float kPanFrames = 60.0f;
    static constexpr float kEaseFrames = 8.0f;
    static constexpr float kDriftBase = 0.98f;
    static constexpr int32_t kEaseSteps = 2048;

    void Start(Gumo::Vec2 target);
    // One display frame of `dt` frames.
    void Step(float dt);
    [[nodiscard]] Gumo::Vec2 GetOffset() const { return offset_; }
    [[nodiscard]] bool IsHolding() const { return timer_ > 0.0f; }

private:
    float timer_ = 0.0f;
    Gumo::Vec2 offset_;
    Gumo::Vec2 target_;
    Gumo::Vec2 from_;
    float clock_ = 0.0f;
};

// The eased share (0..1) of the way back to the start while `clock` runs down from 8 frames:
// a quarter sine over 2048 steps.
[[nodiscard]] float PatternPanEase(float clock);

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
