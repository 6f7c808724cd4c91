#include "src/game/mode/ability/skill_effect_rules.h"

#include <algorithm>
#include <cmath>

#include "src/game/klotan/attack_tables.h"

namespace Ability {

namespace {

constexpr uint8_t kLastGumoSkill = 7;
constexpr uint8_t kLastKlotanSkill = 19;
constexpr uint32_t kLowestColour = 1;
constexpr uint32_t kHighestColour = 5;
constexpr std::array<int32_t, 7> kPieceKindCycle{6, 4, 0, 1, 2, 3, 5};

uint32_t ScaleByBonus(int32_t value1, float bonusPercent) {
    return static_cast<uint32_t>(std::max(0.0f, std::floor(static_cast<float>(value1) * (1.0f + bonusPercent / 100.0f))));
}

bool AnyRowHasKinds(const SkillCellReader& field, int32_t firstRow, int32_t lastRow, uint64_t kindMask) {
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        if (RowHasKinds(field, row, kindMask)) return true;
    }
    return false;
}

}  // namespace

SkillEffectCheck ClassifySkillEffect(uint8_t skillId, bool fourBlock) {
    if (skillId == kNoSkill) return SkillEffectCheck::kNever;
    if (skillId > kLastSkillId) return SkillEffectCheck::kAlways;
    if (skillId <= kLastGumoSkill) return fourBlock ? SkillEffectCheck::kNever : SkillEffectCheck::kAskField;
    if (skillId <= kLastKlotanSkill) return fourBlock ? SkillEffectCheck::kAskField : SkillEffectCheck::kNever;
    if (skillId >= 22 && skillId <= 36) return SkillEffectCheck::kAlways;
    return SkillEffectCheck::kAskField;
}

uint64_t ColourMaskWithout(uint32_t colour) {
    return colour < 64 ? kColourKindMask & ~(uint64_t{1} << colour) : kColourKindMask;
}

bool RowHasKinds(const SkillCellReader& field, int32_t row, uint64_t kindMask) {
    if (row < 0 || row >= field.Rows()) return false;
    for (int32_t column = 1; column <= field.Columns() - 2; ++column) {
        const uint32_t kind = field.SettledKind(column, row);
        if (kind != 0 && kind < 64 && (kindMask >> kind & 1) != 0) return true;
    }
    return false;
}

bool GumoSkillTakesEffect(const SkillCellReader& field, uint8_t skillId, int32_t value1, uint32_t userColour) {
    const int32_t lowestRow = field.Rows() - 2;
    switch (skillId) {
        case 0:
        case 1:
        case 2:
            return AnyRowHasKinds(field, std::max(field.Rows() - 1 - value1, 0), lowestRow, ColourMaskWithout(userColour));
        case 3:
            return AnyRowHasKinds(field, 0, field.Rows() - 1, kGarbageKindMask);
        case 4:
        case 5:
            return AnyRowHasKinds(field, 0, field.Rows() - 1, ColourMaskWithout(userColour));
        default:
            return true;
    }
}

std::vector<uint32_t> PickKeptGarbage(uint32_t garbageCount, int32_t value1, float changeBonusPercent,
                                      const SkillRandom& random) {
    std::vector<uint32_t> kept(garbageCount);
    for (uint32_t i = 0; i < garbageCount; ++i) kept[i] = i;
    const uint32_t keep = std::min(ScaleByBonus(value1, changeBonusPercent), garbageCount);
    for (uint32_t dropped = garbageCount - keep; dropped > 0; --dropped) {
        const uint32_t pick = random(static_cast<uint32_t>(kept.size()));
        kept.erase(kept.begin() + std::min<size_t>(pick, kept.size() - 1));
    }
    return kept;
}

std::vector<uint32_t> PickSkillColours(uint32_t presentColours, uint32_t picks, const SkillRandom& random,
                                       const std::array<uint32_t, 2>& scripted) {
    std::vector<uint32_t> candidates;
    for (uint32_t colour = kLowestColour; colour <= kHighestColour; ++colour) {
        if ((presentColours >> colour & 1) != 0) candidates.push_back(colour);
    }
    std::vector<uint32_t> chosen;
    for (uint32_t pick = 0; pick < picks && !candidates.empty(); ++pick) {
        size_t index = std::min<size_t>(random(static_cast<uint32_t>(candidates.size())), candidates.size() - 1);
        const uint32_t wanted = pick < scripted.size() ? scripted[pick] : 0;
        const auto scriptedAt = std::find(candidates.begin(), candidates.end(), wanted);
        if (wanted != 0 && scriptedAt != candidates.end()) index = static_cast<size_t>(scriptedAt - candidates.begin());
        chosen.push_back(candidates[index]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return chosen;
}

int32_t SkillPairState::Advance(uint8_t pairSkill) {
    const int32_t count = pairSkill == 6 ? 4 : 10;
    if (skill != pairSkill) {
        skill = pairSkill;
        index = 0;
    } else {
        index = (index + 1) % count;
    }
    return index;
}

SkillPairColours GetSkillPairColours(uint8_t pairSkill, int32_t index, const std::array<uint32_t, 4>& palette) {
    if (pairSkill == 6) {
        const uint32_t colour = palette[static_cast<size_t>(std::clamp(index, 0, 3))];
        return {colour, colour};
    }
    int32_t n = std::clamp(index, 0, 9);
    for (size_t i = 0; i < palette.size(); ++i) {
        for (size_t j = i; j < palette.size(); ++j) {
            if (n-- == 0) return {palette[j], palette[i]};
        }
    }
    return {palette[0], palette[0]};
}

int32_t NextSkillPieceKind(int32_t currentKind) {
    const auto at = std::find(kPieceKindCycle.begin(), kPieceKindCycle.end(), currentKind);
    if (at == kPieceKindCycle.end()) return kPieceKindCycle.front();
    const auto next = at + 1;
    return next == kPieceKindCycle.end() ? kPieceKindCycle.front() : *next;
}

uint32_t SkillGarbageReduction(int32_t value1, float reductionBonusPercent) {
    return ScaleByBonus(value1, reductionBonusPercent);
}

uint32_t SkillLineReduction(int32_t value1, float reductionBonusPercent) {
    return Klotan::GetEntertainmentLevel(ScaleByBonus(value1, reductionBonusPercent), nullptr, nullptr);
}

StatusSkillPlan PlanStatusSkill(uint8_t skillId, int32_t value1, int32_t value2, float healBonusPercent) {
    using S = SkillStat;
    StatusSkillPlan plan;
    auto self = [&](S stat, int32_t amount) { plan.changes.push_back({stat, false, amount}); };
    auto others = [&](S stat, int32_t amount) { plan.changes.push_back({stat, true, amount}); };
    switch (skillId) {
        case 22:
        case 23:
        case 24:
            plan.heal = healBonusPercent > 0.0f ? static_cast<int32_t>(ScaleByBonus(value1, healBonusPercent)) : value1;
            break;
        case 25: self(S::kAttackUp, value1); break;
        case 26: self(S::kDefenceUp, value1); break;
        case 27: self(S::kRecoveryUp, value1); break;
        case 28: others(S::kAttackDown, value1); break;
        case 29: others(S::kDefenceDown, value1); break;
        case 30: others(S::kRecoveryDown, value1); break;
        case 31: plan.clearLowered = true; break;
        case 32: self(S::kAttackUp, value1), self(S::kDefenceUp, value1); break;
        case 33: self(S::kDefenceUp, value1), self(S::kRecoveryUp, value1); break;
        case 34: self(S::kAttackUp, value1), others(S::kDefenceDown, value2); break;
        case 35: self(S::kDefenceUp, value1), others(S::kAttackDown, value2); break;
        case 36: self(S::kAttackUp, value1), self(S::kDefenceUp, value1), self(S::kRecoveryUp, value1); break;
        default: break;
    }
    return plan;
}

}  // namespace Ability
