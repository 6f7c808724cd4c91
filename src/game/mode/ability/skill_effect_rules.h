#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Ability {

constexpr uint8_t kNoSkill = 255;
constexpr uint8_t kLastSkillId = 37;
constexpr uint32_t kPieceChangeLimit = 140;

// The match random as skills draw from it: a value in [0, n).
using SkillRandom = std::function<uint32_t(uint32_t n)>;

// What decides whether a skill would take effect: nothing (never or always) or the field.
enum class SkillEffectCheck : uint8_t { kNever, kAlways, kAskField };

// The style and id part of the effect test: unknown skills pass, skills of the other style
// never do, the field decides the rest.
SkillEffectCheck ClassifySkillEffect(uint8_t skillId, bool fourBlock);

// The settled cells of a blob field as the skills see them; columns include the two walls,
// rows the hidden rows (row rows-1 is the floor).
class SkillCellReader {
public:
    virtual ~SkillCellReader() = default;
    virtual int32_t Columns() const = 0;
    virtual int32_t Rows() const = 0;
    // The kind of a settled object in the cell, 0 for an empty, moving or object-less cell.
    virtual uint32_t SettledKind(int32_t column, int32_t row) const = 0;
};

constexpr uint64_t kColourKindMask = 0x3e;   // kinds 1..5
constexpr uint64_t kGarbageKindMask = 0xc0;  // kinds 6 and 7

uint64_t ColourMaskWithout(uint32_t colour);
// Some playable column of the row holds a settled object of a kind in the mask.
bool RowHasKinds(const SkillCellReader& field, int32_t row, uint64_t kindMask);
// The field part of the effect test of blob skills 0..5.
bool GumoSkillTakesEffect(const SkillCellReader& field, uint8_t skillId, int32_t value1, uint32_t userColour);

// Skill 3: which of the field's n garbage (numbered in column-major order) turn into blobs;
// draws n - k indices to drop only when fewer than n are kept.
std::vector<uint32_t> PickKeptGarbage(uint32_t garbageCount, int32_t value1, float changeBonusPercent,
                                      const SkillRandom& random);

// Skills 4 and 5: the colours to change, picked from those present (bit c set for colour c).
// scripted names a colour per pick that replaces the draw when present (0 none).
std::vector<uint32_t> PickSkillColours(uint32_t presentColours, uint32_t picks, const SkillRandom& random,
                                       const std::array<uint32_t, 2>& scripted);

// Skills 6 and 7: the pair index of a side; a change of skill restarts it.
struct SkillPairState {
    uint8_t skill = kNoSkill;
    int32_t index = -1;

    int32_t Advance(uint8_t pairSkill);
};

struct SkillPairColours {
    uint32_t first = 0;
    uint32_t second = 0;
};
SkillPairColours GetSkillPairColours(uint8_t pairSkill, int32_t index, const std::array<uint32_t, 4>& palette);

// Skill 19: the piece kind after the current one in the change cycle.
int32_t NextSkillPieceKind(int32_t currentKind);

// Skills 21: the garbage the blob side offsets, and the lines of the four-block side.
uint32_t SkillGarbageReduction(int32_t value1, float reductionBonusPercent);
uint32_t SkillLineReduction(int32_t value1, float reductionBonusPercent);

// Side values a status skill changes.
enum class SkillStat : uint8_t { kAttackUp, kDefenceUp, kRecoveryUp, kAttackDown, kDefenceDown, kRecoveryDown };

struct SkillStatChange {
    SkillStat stat = SkillStat::kAttackUp;
    bool onOthers = false;
    int32_t amount = 0;
};

// What a status skill (22..36) does to the sides.
struct StatusSkillPlan {
    int32_t heal = 0;
    bool clearLowered = false;
    std::vector<SkillStatChange> changes;
};
StatusSkillPlan PlanStatusSkill(uint8_t skillId, int32_t value1, int32_t value2, float healBonusPercent);

}  // namespace Ability
