#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/rule_exchange_record.h"

namespace Gumo::GameMode {

// The big-bang game's settings (16 bytes, little-endian): edited by the setting and online
// room screens, exchanged online and summarised in replays.
struct BigBangRuleSettings {
    uint8_t chainThreshold;
    uint8_t reserved1;
    uint16_t targetPoints;
    uint16_t marginTime;  // 65535: the time level never rises
    uint8_t exchangeByte6;  // travels in the online exchange only
    uint8_t rushPowerPercent;
    uint8_t timeLimitIndex;  // round length 0 = 40 s, 1 = 60 s, 2 = 80 s
    int8_t dropOption;       // 1: quick drop on, 0: four-block hard drop off, else the template's
    int8_t startSeedIndex;   // first pattern length of a round minus 3
    uint8_t reserved11;
    uint16_t klotanAttackFactor;
    uint8_t teamPlay;
    uint8_t reserved15;
};
static_assert(sizeof(BigBangRuleSettings) == 16);
static_assert(offsetof(BigBangRuleSettings, marginTime) == 4);
static_assert(offsetof(BigBangRuleSettings, timeLimitIndex) == 8);
static_assert(offsetof(BigBangRuleSettings, startSeedIndex) == 10);
static_assert(offsetof(BigBangRuleSettings, klotanAttackFactor) == 12);
static_assert(offsetof(BigBangRuleSettings, teamPlay) == 14);

inline constexpr BigBangRuleSettings kBigBangRuleDefaults = {1, 0, 120, 65535, 1, 100, 1, 1, 3, 0, 1, 0, 0};

// The rules of game kind 3 that hold whatever the scene: the settings of the current match,
// the round length, the handicap and HP tables, the rule block and the online exchange.
namespace BigBang {

inline constexpr uint8_t kTimeLimitIndexCount = 3;
inline constexpr int32_t kMinSeedLength = 3;
inline constexpr int32_t kMaxSeedLength = 15;
inline constexpr uint32_t kPointsPerAttack = 2500;
inline constexpr uint32_t kMaxAttacks = 200;
inline constexpr uint32_t kHandicapCount = 5;

[[nodiscard]] BigBangRuleSettings* GetRuleSettings();
void SetRuleSettings(const BigBangRuleSettings& settings);
void ResetRuleSettings();

// Frames of a round: 3600 in play context 6 whatever the settings, else by the settings.
[[nodiscard]] uint32_t GetTimeLimit(int32_t playContext);
// Length of the first pattern of every round.
[[nodiscard]] int32_t GetFirstSeedLength();
// Handicap 0..4; larger values read the last row.
[[nodiscard]] const HandicapEntry& GetHandicapEntry(uint32_t handicap);
// Hit points of a field by player count (2..4) and handicap (0..4); out-of-range values
// read the nearest row and column.
[[nodiscard]] uint32_t GetHpTableEntry(uint32_t playerCount, uint32_t handicap);
// HP a hit costs at a damage step (0..5, the last for larger) before the handicap factor.
[[nodiscard]] uint32_t GetDamage(uint32_t damageStep);
// Damage factor in percent by handicap 0..4.
[[nodiscard]] uint32_t GetDamageFactorPercent(uint32_t handicap);
// Attacks a round's score earns: one per 2,500 points counted from the round's base, at most
// 200 (in unsigned 32-bit arithmetic, as the score base is never above the score).
[[nodiscard]] uint32_t AttackCountForScore(uint32_t score, uint32_t scoreBase);

// A field's hit points over the game: set from the table by opponents and handicap, lowered by
// every hit, each hit costing more after every round.
class HitPoints {
public:
    static constexpr uint32_t kMaxDamageStep = 5;

    // Opponents 1..3 (fewer read the first row); handicap 0..4 (larger values read the last).
    void Reset(uint32_t opponents, uint32_t handicap);
    // One hit; true when it emptied the hit points.
    bool TakeHit(uint32_t handicap);
    // Hits cost more from the next round on.
    void EndRound() { damageStep_ = std::min(damageStep_ + 1, kMaxDamageStep); }
    // Hit points left over those at the reset, 0 before a reset.
    [[nodiscard]] float GetRatio() const { return hpMax_ > 0.0f ? static_cast<float>(hp_) / hpMax_ : 0.0f; }
    [[nodiscard]] int32_t GetHp() const { return hp_; }
    [[nodiscard]] float GetMax() const { return hpMax_; }
    void Empty() { hp_ = 0; }
    [[nodiscard]] uint32_t GetDamageStep() const { return damageStep_; }

private:
    int32_t hp_ = 0;
    float hpMax_ = 0.0f;
    uint32_t damageStep_ = 0;
};

// Whether a player has less hit points at the charge than some other player.
[[nodiscard]] bool IsBehindOnHp(const uint32_t* hpAtCharge, uint32_t playerCount, uint32_t player);
// Whether a player who is behind counts as out: its hit points are 15 percent of its table
// entry (in 4096ths) or less, which with the table's values holds only at 0.
[[nodiscard]] bool IsOutOfHp(bool behind, int32_t hp, uint32_t tableEntry);
// Scales a rush chain power table by the settings' rush power and a handicap percentage.
void ScaleRushPowerTable(uint32_t* table, size_t count, uint32_t handicapPercent);

// Fills the rule block of game kind 3 (the template, then the settings, or resets them).
void SetupRuleBlock(RuleBlock* block, bool useSettings);
// The online exchange of the settings. Imported indices are brought into their ranges so a
// peer cannot make the match read past its tables.
void ExportRuleSettings(RuleExchangeRecord* record);
void ImportRuleSettings(const RuleExchangeRecord& record);

}  // namespace BigBang
}  // namespace Gumo::GameMode
