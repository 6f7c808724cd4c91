#include "src/game/mode/ability/ability_skill.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/ability/ability_klotan_skill.h"
#include "src/game/mode/ability/ability_manager.h"

namespace Ability {

namespace {

constexpr int32_t kSkillRowCount = 115;
static_assert(sizeof(app::rfl::BaseSkillParam) == kSkillRowCount * sizeof(app::rfl::BaseSkillData));

constexpr int32_t kSkillPieceCycleId = 19;
constexpr int32_t kSkillFirstCommonId = 20;
constexpr int32_t kSkillAlignLongId = 37;
constexpr int32_t kSkillRowPieceCycle = 61;
constexpr int32_t kSkillRowFirstCommon = 64;
constexpr int32_t kSkillRowAlignLong = 58;
constexpr uint32_t kSkillFirstGarbageKind = 6;
constexpr uint32_t kSkillLastGarbageKind = 7;
constexpr uint32_t kSkillGoneState = 6;
constexpr int32_t kSkillPairSeparateCount = 10;
constexpr float kSkillCellMiddle = 0.5f;
constexpr uint32_t kSkillPairParts = 4;
constexpr uint32_t kSkillLandedObjects = 4;

const app::rfl::BaseSkillData* SkillRows(const app::rfl::BaseSkillParam& param) {
    return reinterpret_cast<const app::rfl::BaseSkillData*>(&param);
}

int32_t SkillRowOf(int32_t skillId, int32_t level) {
    if (skillId == kSkillAlignLongId) return kSkillRowAlignLong + level;
    if (skillId == kSkillPieceCycleId) return kSkillRowPieceCycle + level;
    if (skillId >= kSkillFirstCommonId) return kSkillRowFirstCommon + 3 * (skillId - kSkillFirstCommonId) + level;
    return 1 + 3 * skillId + level;
}

Gumo::Field::GumoFieldBase* SkillField(const SkillSide& side) {
    return side.player ? side.player->GetField() : nullptr;
}

bool IsSettledGarbage(const Gumo::Field::Cell* cell) {
    return cell && cell->object && !cell->object->IsBusy() && cell->kind >= kSkillFirstGarbageKind &&
           cell->kind <= kSkillLastGarbageKind;
}

void RememberCells(GameMode::AbilityManager& manager, uint8_t player, const std::vector<SkillPendingCell>& cells) {
    std::vector<uint64_t>& list = manager.MutableStatus(player).pendingList;
    for (const SkillPendingCell& cell : cells) list.push_back(PackPendingCell(cell));
}

std::vector<SkillPendingCell> PendingCells(const GameMode::AbilityManager& manager, uint8_t player) {
    std::vector<SkillPendingCell> cells;
    for (const uint64_t packed : manager.Status(player).pendingList) cells.push_back(UnpackPendingCell(packed));
    return cells;
}

void ClearPending(GameMode::AbilityManager& manager, uint8_t player, int32_t skillId) {
    manager.MutableStatus(player).pendingList.clear();
    manager.ResetSkillState(player, skillId);
}

// A blob cell's middle, from the first playable column (the wall is column 0) and the first
// shown row.
SkillFieldPoint BlobCellPoint(const Gumo::Field::GumoFieldBase& field, int32_t column, int32_t row) {
    return {static_cast<float>(column - 1) + kSkillCellMiddle, field.PositionFromRow(row) + kSkillCellMiddle};
}

// Every remembered target takes the colour change to the colour it will get, in list order.
void ShowPendingColourChanges(const SkillSide& side, const Gumo::Field::GumoFieldBase& field, uint32_t colour) {
    if (!side.view) return;
    const std::vector<uint64_t>& pending = side.manager->Status(side.index).pendingList;
    for (size_t i = 0; i < pending.size(); ++i) {
        const SkillPendingCell cell = UnpackPendingCell(pending[i]);
        side.view->ShowColourChange(colour, static_cast<uint32_t>(i), BlobCellPoint(field, cell.column, cell.row));
    }
}

// Skills 6 and 7: the falling pair's parts in their new colours.
void ShowPairPartColours(const SkillSide& side, const SkillPairColours& pair) {
    auto* operate = side.view && side.player ? side.player->GetOperate() : nullptr;
    if (!operate || !operate->IsPieceActive()) return;
    const uint32_t colours[kSkillPairParts] = {pair.first, pair.second, pair.first, pair.second};
    for (uint32_t i = 0; i < operate->GetPartCount() && i < kSkillPairParts; ++i) {
        const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
        if (!part) continue;
        const Gumo::Vec2 at = part->GetPosition();
        side.view->ShowPairPartColour(colours[i], i, {at.x + kSkillCellMiddle, at.y + kSkillCellMiddle});
    }
}

// Skill 20: the remembered objects of the last landed pair, each in its own colour.
void ShowLandedObjectsErase(const SkillSide& side, const Gumo::Field::GumoFieldBase& field) {
    if (!side.view) return;
    for (uint32_t i = 0; i < kSkillLandedObjects; ++i) {
        const Gumo::Obj::GumoObjBase* object = field.GetLandedObject(i);
        if (!object) continue;
        side.view->ShowObjectErase(object->GetKind(), i, BlobCellPoint(field, object->GetColumn(), object->GetRow()));
    }
}

void ClearShownColourChanges(const SkillSide& side) {
    if (side.view) side.view->ClearColourChanges();
}

// Skill 3: the settled garbage numbered column by column, the kept ones remembered.
void StartGarbageChange(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    Gumo::Field::GumoFieldBase* field = SkillField(side);
    if (!field) return;
    const GumoSkillCells cells(*field);
    uint32_t garbage = 0;
    for (int32_t column = 0; column < cells.Columns(); ++column) {
        for (int32_t row = 0; row < cells.Rows(); ++row) {
            if (IsSettledGarbage(field->GetCell(column, row))) ++garbage;
        }
    }
    const float bonus = side.manager->Status(side.index).ojamaChangeUp;
    const std::vector<uint32_t> kept = PickKeptGarbage(garbage, skill.value1, bonus, side.random);
    std::vector<SkillPendingCell> pending;
    uint32_t number = 0;
    for (int32_t column = 0; column < cells.Columns() && number < garbage; ++column) {
        for (int32_t row = 0; row < cells.Rows() && number < garbage; ++row) {
            if (!IsSettledGarbage(field->GetCell(column, row))) continue;
            if (std::find(kept.begin(), kept.end(), number) != kept.end()) pending.push_back({column, row});
            ++number;
        }
    }
    side.manager->MutableStatus(side.index).colorCode = side.userColour;
    RememberCells(*side.manager, side.index, pending);
}

uint32_t ApplyGarbageChange(SkillSide& side) {
    Gumo::Field::GumoFieldBase* field = SkillField(side);
    if (!field) return 0;
    const uint32_t colour = side.manager->Status(side.index).colorCode;
    uint32_t changed = 0;
    for (const SkillPendingCell& target : PendingCells(*side.manager, side.index)) {
        Gumo::Field::Cell* cell = field->GetCell(target.column, target.row);
        if (!IsSettledGarbage(cell)) continue;
        Gumo::Obj::GumoObjBase* old = cell->object;
        const uint32_t state = old->GetState();
        field->RemoveObject(old);
        field->DecrementColumnObjectCount(target.column);
        old->SetState(kSkillGoneState);
        Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(target.column, target.row, colour, state);
        if (!blob) continue;
        field->AddToColumnCount(blob);
        field->LinkWithNeighbours(blob);
        ++changed;
    }
    field->RefreshAllLinks();
    return changed;
}

// Skills 6 and 7: the pair's two colours for the side's index.
SkillPairColours PairColours(const SkillSide& side, uint8_t skillId) {
    const GameMode::AbilityPlayerStatus& status = side.manager->Status(side.index);
    return GetSkillPairColours(skillId, status.pairIndex, side.palette);
}

bool GivePairColours(SkillSide& side, uint8_t skillId) {
    auto* operate = side.player ? dynamic_cast<Gumo::Operate::GumoOperateBase*>(side.player->GetOperate()) : nullptr;
    if (!operate) return false;
    const SkillPairColours pair = PairColours(side, skillId);
    const uint32_t colours[4] = {pair.first, pair.second, pair.first, pair.second};
    operate->SetPartColors(colours);
    return true;
}

void StartGumoSkill(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    Gumo::Field::GumoFieldBase* field = SkillField(side);
    const auto id = static_cast<uint8_t>(skill.element);
    GameMode::AbilityManager& manager = *side.manager;
    switch (id) {
        case 0: case 1: case 2:
            if (!field) return;
            ClearPending(manager, side.index, id);
            ClearShownColourChanges(side);
            manager.MutableStatus(side.index).colorCode = side.userColour;
            RememberCells(manager, side.index, CollectRowChangeTargets(*field, skill.value1, side.userColour));
            ShowPendingColourChanges(side, *field, side.userColour);
            return;
        case 3:
            ClearPending(manager, side.index, id);
            StartGarbageChange(side, skill);
            if (field) ShowPendingColourChanges(side, *field, side.userColour);
            return;
        case 4: case 5: {
            if (!field) return;
            ClearPending(manager, side.index, id);
            ClearShownColourChanges(side);
            manager.MutableStatus(side.index).colorCode = side.userColour;
            const uint32_t present = PresentOtherColours(*field, side.userColour);
            const std::vector<uint32_t> picks =
                PickSkillColours(present, id == 4 ? 1u : 2u, side.random, side.scriptedColours);
            uint32_t colours = 0;
            for (const uint32_t colour : picks) colours |= 1u << colour;
            RememberCells(manager, side.index, CollectColourTargets(*field, colours));
            ShowPendingColourChanges(side, *field, side.userColour);
            side.scriptedColours = {};
            return;
        }
        case 6: case 7:
            manager.AdvancePairIndex(side.index, id == 6 ? 0 : 1);
            ShowPairPartColours(side, PairColours(side, id));
            return;
        case 20:
            if (field) ShowLandedObjectsErase(side, *field);
            return;
        case 21:
            if (side.view) side.view->ShowGarbageClear();
            return;
        default:
            if (side.view) ShowSkillBuffs(*side.view, id, true, side.userColour);
            return;
    }
}

bool ApplyGumoSkill(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    Gumo::Field::GumoFieldBase* field = SkillField(side);
    const auto id = static_cast<uint8_t>(skill.element);
    GameMode::AbilityManager& manager = *side.manager;
    switch (id) {
        case 0: case 1: case 2: case 4: case 5: {
            if (!field) return false;
            const uint32_t colour = manager.Status(side.index).colorCode;
            const uint32_t changed =
                ApplyColourChange(*field, PendingCells(manager, side.index), colour, id <= 2);
            ClearPending(manager, side.index, id);
            return changed > 0;
        }
        case 3: {
            const uint32_t changed = ApplyGarbageChange(side);
            ClearPending(manager, side.index, id);
            return changed > 0;
        }
        case 6: case 7: {
            const bool given = GivePairColours(side, id);
            if (field) field->ClearSkillMoveFlags();
            return given;
        }
        case 20:
            if (!field) return false;
            field->EraseRememberedObjects();
            return true;
        case 21: {
            if (!side.player) return false;
            const uint32_t n = SkillGarbageReduction(skill.value1, manager.Status(side.index).ojamaReduceUp);
            side.player->OffsetOjama(n);
            side.player->RefreshOjama(-1);
            return true;
        }
        default:
            if (id >= 22 && id <= 36) {
                ApplyStatusSkill(manager, side.index, side.playerCount, skill);
                return true;
            }
            return false;
    }
}

GameMode::AbilityBuff BuffOf(SkillStat stat) {
    switch (stat) {
        case SkillStat::kAttackUp: return GameMode::kAtkUp;
        case SkillStat::kDefenceUp: return GameMode::kDefUp;
        case SkillStat::kRecoveryUp: return GameMode::kRecUp;
        case SkillStat::kAttackDown: return GameMode::kAtkDown;
        case SkillStat::kDefenceDown: return GameMode::kDefDown;
        case SkillStat::kRecoveryDown: return GameMode::kRecDown;
    }
    return GameMode::kAtkUp;
}

}  // namespace

app::rfl::BaseSkillData GetBaseSkillData(const app::rfl::BaseSkillParam* param, int32_t skillId, int32_t level) {
    if (level >= kSkillLevelCount || level < 0 || !param) return app::rfl::BaseSkillData{};
    if (skillId < 0 || skillId > kLastSkillId) return param->unknown;
    return SkillRows(*param)[SkillRowOf(skillId, level)];
}

std::array<uint32_t, 2> GetSkillSoundCues(uint8_t skillId) {
    constexpr uint32_t kCueHp = 116;
    constexpr uint32_t kCueColour = 117;
    constexpr uint32_t kCueUp = 119;
    constexpr uint32_t kCueDown = 120;
    constexpr uint32_t kCueBomb = 125;
    constexpr uint32_t kCueBase = 126;
    constexpr uint32_t kCueLastPiece = 123;
    constexpr uint32_t kCueGarbageDown = 124;
    constexpr uint32_t kCueChange = 127;
    constexpr uint32_t kCueDispel = 128;
    switch (skillId) {
        case 0: case 1: case 2: case 3: case 4: case 5: return {kCueColour, 0};
        case 6: case 7: case 19: return {kCueChange, 0};
        case 8: case 9: case 10: case 11: return {kCueBomb, 0};
        case 12: case 13: case 14: case 15: return {kCueBase, 0};
        case 20: return {kCueLastPiece, 0};
        case 21: return {kCueGarbageDown, 0};
        case 22: case 23: case 24: return {kCueHp, 0};
        case 25: case 26: case 27: case 32: case 33: case 36: return {kCueUp, 0};
        case 28: case 29: case 30: return {kCueDown, 0};
        case 31: return {kCueDispel, 0};
        case 34: case 35: return {kCueUp, kCueDown};
        default: return {0, 0};
    }
}

uint64_t PackPendingCell(const SkillPendingCell& cell) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cell.column)) << 32) | static_cast<uint32_t>(cell.row);
}

SkillPendingCell UnpackPendingCell(uint64_t packed) {
    return {static_cast<int32_t>(static_cast<uint32_t>(packed >> 32)), static_cast<int32_t>(static_cast<uint32_t>(packed))};
}

bool CanSkillTakeEffect(const SkillSide& side, const app::rfl::BaseSkillData& skill) {
    const auto id = static_cast<uint8_t>(skill.element);
    switch (ClassifySkillEffect(id, side.fourBlock)) {
        case SkillEffectCheck::kNever: return false;
        case SkillEffectCheck::kAlways: return true;
        case SkillEffectCheck::kAskField: break;
    }
    if (side.fourBlock) return KlotanSkillTakesEffect(side, skill);
    const Gumo::Field::GumoFieldBase* field = SkillField(side);
    if (id <= 5) return field && GumoSkillTakesEffect(GumoSkillCells(*field), id, skill.value1, side.userColour);
    if (id == 20) return field && field->HasLandedObjects();
    if (id == 21) return side.player && side.player->GetCurrentGaugeDue() != 0;
    return true;
}

void UseSkill(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    if (!side.manager) return;
    if (side.fourBlock) {
        StartKlotanSkill(side, skill);
        return;
    }
    StartGumoSkill(side, skill);
}

bool ApplySkill(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    if (!side.manager) return false;
    if (side.fourBlock) return ApplyKlotanSkill(side, skill);
    return ApplyGumoSkill(side, skill);
}

void ShowSkillBuffs(SkillEffectView& view, uint8_t skillId, bool blob, uint32_t userColour) {
    constexpr uint8_t kAttackUpId = 25;
    constexpr uint8_t kDefenceUpId = 26;
    constexpr uint8_t kAttackDownId = 28;
    constexpr uint8_t kDefenceDownId = 29;
    // The badges are coloured by group (0 to 4); blob colours count from 1.
    const uint32_t group = userColour > 0 ? userColour - 1 : 0;
    switch (skillId) {
        case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 36:
            view.ShowBuff(skillId, blob, group);
            return;
        case 34:
            view.ShowBuff(kAttackUpId, blob, group);
            view.ShowBuff(kDefenceDownId, blob, group);
            return;
        case 35:
            view.ShowBuff(kDefenceUpId, blob, group);
            view.ShowBuff(kAttackDownId, blob, group);
            return;
        default:
            return;
    }
}

void ApplyStatusSkill(GameMode::AbilityManager& manager, uint8_t player, uint8_t playerCount,
                      const app::rfl::BaseSkillData& skill) {
    const auto id = static_cast<uint8_t>(skill.element);
    const StatusSkillPlan plan = PlanStatusSkill(id, skill.value1, skill.value2, manager.Status(player).hpSkillUp);
    if (plan.heal > 0) manager.Heal(player, static_cast<uint32_t>(plan.heal));
    if (plan.clearLowered) manager.ResetStatusDisplay(player);
    for (const SkillStatChange& change : plan.changes) {
        if (!change.onOthers) {
            manager.AdjustBuff(player, BuffOf(change.stat), change.amount);
            continue;
        }
        for (uint8_t other = 0; other < std::min<uint8_t>(playerCount, 2); ++other) {
            if (other != player) manager.AdjustBuff(other, BuffOf(change.stat), change.amount);
        }
    }
}

}  // namespace Ability
