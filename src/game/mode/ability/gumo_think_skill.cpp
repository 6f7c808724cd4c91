#include "src/game/mode/ability/gumo_think_skill.h"

#include <algorithm>
#include <cmath>

namespace Ability {

namespace {

using GameMode::SkillDecisionLog;

constexpr uint8_t kSkillAttackUp = 25;
enum GumoThinkText : uint8_t {
    kTextBlobsAtLeast = 28,
    kTextGarbageShareAtMost = 29,
    kTextChainAtMost = 30,
    kTextRowsStacked = 32,
    kTextRowGarbageShare = 33,
    kTextPairOfColour = 34,
    kTextNoGarbage = 35,
    kTextGarbageAtLeast = 36,
};

}  // namespace

bool GumoThinkSkill::IsInDanger() { return view_ && view_->GetBlobCount() >= kGumoDangerBlobs; }

bool GumoThinkSkill::WouldTopOut(int32_t extra) {
    return view_ && static_cast<int64_t>(view_->GetBlobCount()) + extra >= kGumoTopOutBlobs;
}

bool GumoThinkSkill::IsBigAttackReady(SkillDecisionLog& log) {
    if (!view_ || !Check(log, kSkillAttackUp, 0)) return false;
    const int32_t wanted = LevelVariable(kSkillAttackUp);
    const bool ready = view_->GetChosenChain() >= wanted;
    WriteLine(log, 26, ready, wanted);
    return ready;
}

bool GumoThinkSkill::ChainAtMost(SkillDecisionLog& log, int32_t n) {
    bool passed = view_->HasThink();
    if (passed && view_->GetChosenChain() >= 0) passed = view_->GetChosenChain() <= n;
    passed = passed && view_->GetStandingChain() <= n;
    WriteLine(log, kTextChainAtMost, passed, n);
    return passed;
}

bool GumoThinkSkill::OpponentHpAtMostPercent(SkillDecisionLog& log, int32_t percent) {
    return HpAtMost(log, Opponent(), static_cast<float>(percent) / 100.0f);
}

bool GumoThinkSkill::DecideRowChange(SkillDecisionLog& log, ThinkSkillSlot skill, uint32_t colour) {
    const uint8_t id = skill.skillId;
    bool ok = false;
    if (Check(log, id, 0)) {
        const SkillCellReader& cells = view_->Cells();
        const int32_t first = std::max(cells.Rows() - 1 - skill.value1, 0);
        const uint64_t others = ColourMaskWithout(colour);
        const bool stacked = RowHasKinds(cells, first, others | kGarbageKindMask);
        WriteLine(log, kTextRowsStacked, stacked);
        uint32_t colours = 0;
        uint32_t garbage = 0;
        for (int32_t row = first; row <= cells.Rows() - 2; ++row) {
            for (int32_t column = 1; column <= cells.Columns() - 2; ++column) {
                const uint32_t kind = cells.SettledKind(column, row);
                if (kind < 64 && (others >> kind & 1) != 0) ++colours;
                if (kind < 64 && (kGarbageKindMask >> kind & 1) != 0) ++garbage;
            }
        }
        const int32_t limit = NoDependValue(id, 0);
        if (garbage > 0) {
            const float share = static_cast<float>(garbage) / static_cast<float>(colours + garbage);
            const bool fewGarbage = share <= static_cast<float>(limit) / 100.0f;
            WriteLine(log, kTextRowGarbageShare, fewGarbage, limit);
            ok = stacked && fewGarbage;
        } else {
            WriteLine(log, kTextRowGarbageShare, true, limit);
            ok = stacked;
        }
        ok = ok && ChainAtMost(log, NoDependValue(id, 1));
    }
    if (!ok) {
        if (!Check(log, id, 1)) return false;
        const bool pair = view_->IsFallingPairOfColour(colour);
        WriteLine(log, kTextPairOfColour, pair);
        const bool clean = view_->GetOjamaCount() == 0;
        WriteLine(log, kTextNoGarbage, clean);
        return pair && clean;
    }
    if ((Check(log, id, 2) && IsInDanger()) || (Check(log, id, 3) && IsInDanger())) return true;
    return Check(log, id, 4) && OpponentHpAtMostPercent(log, NoDependValue(id, 2));
}

bool GumoThinkSkill::DecideGarbageChange(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint8_t id = skill.skillId;
    const int32_t pct = skill.value1 > 0
                            ? static_cast<int32_t>(std::floor(static_cast<float>(view_->GetOjamaCount()) /
                                                              static_cast<float>(skill.value1) * 100.0f))
                            : 0;
    if (!Check(log, id, 0)) return false;
    const bool enough = pct >= NoDependValue(id, 0);
    WriteLine(log, kTextGarbageAtLeast, enough, NoDependValue(id, 0));
    if (!enough || !ChainAtMost(log, NoDependValue(id, 1))) return false;
    if ((Check(log, id, 1) && IsInDanger()) || (Check(log, id, 2) && DiesToPending(log)) ||
        (Check(log, id, 3) && IsInDanger())) {
        return true;
    }
    return Check(log, id, 4) && OpponentHpAtMostPercent(log, NoDependValue(id, 2));
}

bool GumoThinkSkill::DecideColourChange(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint8_t id = skill.skillId;
    const uint32_t count = view_->GetBlobCount();
    const int32_t pct = count > 0 ? static_cast<int32_t>(std::floor(static_cast<float>(view_->GetOjamaCount()) /
                                                                     static_cast<float>(count) * 100.0f))
                                  : 0;
    const auto fieldFits = [&](int32_t countIndex, int32_t shareIndex, int32_t chainIndex) {
        const bool many = static_cast<int64_t>(count) >= NoDependValue(id, countIndex);
        WriteLine(log, kTextBlobsAtLeast, many, NoDependValue(id, countIndex));
        const bool clean = pct <= NoDependValue(id, shareIndex);
        WriteLine(log, kTextGarbageShareAtMost, clean, NoDependValue(id, shareIndex));
        return many && clean && ChainAtMost(log, NoDependValue(id, chainIndex));
    };
    if (!Check(log, id, 0) || !fieldFits(0, 1, 2)) return false;
    if ((Check(log, id, 1) && IsInDanger()) || (Check(log, id, 2) && IsInDanger()) ||
        (Check(log, id, 3) && OpponentHpAtMostPercent(log, NoDependValue(id, 3)))) {
        return true;
    }
    return Check(log, id, 4) && fieldFits(4, 5, 6);
}

bool GumoThinkSkill::DecideStyleSkill(SkillDecisionLog& log, ThinkSkillSlot skill) {
    if (!view_) return false;
    switch (skill.skillId) {
        case 0:
        case 1:
        case 2: return DecideRowChange(log, skill, view_->GetUserColour(skill.slot));
        case 3: return DecideGarbageChange(log, skill);
        case 4:
        case 5: return DecideColourChange(log, skill);
        default: return false;
    }
}

}  // namespace Ability
