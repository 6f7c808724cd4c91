#include "src/game/mode/ability/ability_klotan_skill.h"

#include <algorithm>
#include <array>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/mode/ability/skill_effect_rules.h"

namespace Ability {

namespace {

constexpr uint32_t kKlotanSkillChangeLimit = 140;
constexpr int32_t kKlotanSkillNoPiece = -1;
constexpr int32_t kKlotanSkillMaxClearedRows = 10;
constexpr float kKlotanSkillCellMiddle = 0.5f;
constexpr uint32_t kKlotanSkillLockOnStep = 2;
constexpr uint8_t kKlotanSkillFirstLockOn = 8;

Klotan::Field::KlotanFieldClassic* KlotanSkillField(const SkillSide& side) {
    return side.player ? dynamic_cast<Klotan::Field::KlotanFieldClassic*>(side.player->GetField()) : nullptr;
}

bool IsKlotanAlignSkill(uint8_t id) { return (id >= 16 && id <= 18) || id == 37; }

// Whether aligning the bottom rows against the right wall would move a cell.
bool KlotanRowsWouldAlign(Klotan::KlotanPlayfield& playfield, int32_t rows) {
    if (!playfield.IsRowOccupied(0)) return false;
    // A dry run restores every row it touched.
    return playfield.SlideRowsRight(std::clamp(rows, 0, playfield.GetHeight()), true, nullptr);
}

bool StampKlotanBasePattern(Klotan::KlotanPlayfield& playfield, uint8_t id) {
    switch (id) {
        case 12: return playfield.StampFourLineSetup();
        case 13: return playfield.StampSpinSingleSetup();
        case 14: return playfield.StampSpinDoubleSetup();
        case 15: return playfield.StampSpinTripleSetup();
        default: return false;
    }
}

bool KlotanBaseHasRoom(const Klotan::KlotanPlayfield& playfield, uint8_t id) {
    switch (id) {
        case 12: return playfield.HasRoom9();
        case 13: return playfield.HasRoom5();
        case 14: return playfield.HasRoom5b();
        case 15: return playfield.HasRoom7();
        default: return false;
    }
}

// Rows 0..count-1 vanish at once, as a clear of that many rows; answers whether any did.
bool RemoveKlotanBottomRows(Klotan::Field::KlotanFieldClassic& field, int32_t count) {
    const int32_t rows = std::clamp(count, 0, field.GetPlayfield()->GetHeight());
    if (rows == 0) return false;
    std::array<int32_t, kKlotanSkillMaxClearedRows> list{};
    const int32_t listed = std::min(rows, kKlotanSkillMaxClearedRows);
    for (int32_t i = 0; i < listed; ++i) list[static_cast<size_t>(i)] = i;
    field.SetClearedRows(list.data(), listed);
    field.RemoveBottomRows(rows);
    return true;
}

// The kept last piece leaves the stack: its blocks are erased before it is dropped.
bool DiscardKlotanLastPiece(Klotan::Field::KlotanFieldClassic& field) {
    Klotan::KlotanPiece* last = field.GetLastPlacedPiece();
    if (!last) return false;
    last->Unlock();
    field.DeleteLastPlacedPiece();
    return true;
}

// The middle of a piece's blocks in the shown rows (rows count up from the floor, the shown
// ones below the first hidden row); false when none is shown.
bool KlotanPieceMiddle(const Klotan::Field::KlotanFieldClassic& field, const Klotan::KlotanPiece& piece,
                       SkillFieldPoint* out) {
    const int32_t firstHidden = field.GetFirstHiddenRow();
    float x = 0.0f;
    float y = 0.0f;
    int32_t shown = 0;
    for (int32_t block = 0; block < piece.GetBlockCount(); ++block) {
        const int32_t row = piece.GetBlockRow(block);
        if (row < 0 || row >= firstHidden) continue;
        x += static_cast<float>(piece.GetBlockColumn(block)) + kKlotanSkillCellMiddle;
        y += static_cast<float>(firstHidden - 1 - row) + kKlotanSkillCellMiddle;
        ++shown;
    }
    if (shown == 0) return false;
    *out = {x / static_cast<float>(shown), y / static_cast<float>(shown)};
    return true;
}

void ShowKlotanPiece(SkillEffectView& view, const Klotan::Field::KlotanFieldClassic& field,
                     const Klotan::KlotanPiece* piece, int32_t kind) {
    SkillFieldPoint at;
    if (piece && KlotanPieceMiddle(field, *piece, &at)) view.ShowPiece(kind, at);
}

// What a four-block skill's start shows; the alignment is found by a dry run of the slide,
// which leaves the rows as they were.
void ShowKlotanSkillStart(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    SkillEffectView& view = *side.view;
    const auto id = static_cast<uint8_t>(skill.element);
    if (id == 21) {
        view.ShowGarbageClear();
        return;
    }
    ShowSkillBuffs(view, id, false, side.userColour);
    const Klotan::Field::KlotanFieldClassic* field = KlotanSkillField(side);
    Klotan::KlotanPlayfield* playfield = field ? field->GetPlayfield() : nullptr;
    if (!playfield) return;
    if (id >= 8 && id <= 11) {
        view.ShowLockOn(kKlotanSkillLockOnStep * (id - kKlotanSkillFirstLockOn + 1));
    } else if (id >= 12 && id <= 15) {
        Klotan::Point centre;
        playfield->GetCenter(&centre);
        view.ShowSupport(id, {centre.x, centre.y});
    } else if (IsKlotanAlignSkill(id)) {
        if (Klotan::SlideListener* listener = view.GetAlignmentListener()) {
            static_cast<void>(playfield->SlideRowsRight(std::clamp(skill.value1, 0, playfield->GetHeight()), true, listener));
        }
    } else if (id == 19) {
        ShowKlotanPiece(view, *field, field->GetCurrentPiece(), side.manager->Status(side.index).pieceCycle);
    } else if (id == 20) {
        const Klotan::KlotanPiece* last = field->GetLastPlacedPiece();
        ShowKlotanPiece(view, *field, last, last ? last->GetType() : kKlotanSkillNoPiece);
    }
}

}  // namespace

bool KlotanSkillTakesEffect(const SkillSide& side, const app::rfl::BaseSkillData& skill) {
    const auto id = static_cast<uint8_t>(skill.element);
    if (id == 21) return side.player && side.player->GetCurrentGaugeDue() != 0;
    const Klotan::Field::KlotanFieldClassic* field = KlotanSkillField(side);
    Klotan::KlotanPlayfield* playfield = field ? field->GetPlayfield() : nullptr;
    if (!playfield) return false;
    if (id >= 8 && id <= 11) return playfield->IsRowOccupied(0);
    if (id >= 12 && id <= 15) return KlotanBaseHasRoom(*playfield, id);
    if (IsKlotanAlignSkill(id)) return KlotanRowsWouldAlign(*playfield, skill.value1);
    if (id == 19) {
        if (side.manager && side.manager->Status(side.index).pieceCycleCount >= kKlotanSkillChangeLimit) return false;
        // The change works on the falling piece, so one must be in play.
        return field->GetCurrentPiece() != nullptr && !field->IsOperateIdle();
    }
    if (id == 20) return field->GetLastPlacedPiece() != nullptr;
    return true;
}

void StartKlotanSkill(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    if (!side.manager) return;
    if (static_cast<uint8_t>(skill.element) == 19) side.manager->AdvancePieceCycle(side.index);
    if (side.view) ShowKlotanSkillStart(side, skill);
}

bool ApplyKlotanSkill(SkillSide& side, const app::rfl::BaseSkillData& skill) {
    const auto id = static_cast<uint8_t>(skill.element);
    if (!side.manager) return false;
    if (id >= 22 && id <= 36) {
        ApplyStatusSkill(*side.manager, side.index, side.playerCount, skill);
        return true;
    }
    Klotan::Field::KlotanFieldClassic* field = KlotanSkillField(side);
    Klotan::KlotanPlayfield* playfield = field ? field->GetPlayfield() : nullptr;
    if (!playfield) return false;
    if (id >= 8 && id <= 11) return RemoveKlotanBottomRows(*field, skill.value1);
    if (id >= 12 && id <= 15) return StampKlotanBasePattern(*playfield, id);
    if (IsKlotanAlignSkill(id)) return playfield->SlideRowsRight(std::clamp(skill.value1, 0, playfield->GetHeight()), false, nullptr);
    if (id == 19) {
        const int32_t kind = side.manager->Status(side.index).pieceCycle;
        const bool changed = kind != kKlotanSkillNoPiece && field->GetCurrentPiece() != nullptr;
        if (changed) field->ChangeCurrentPiece(kind);
        field->ClearSkillMoveFlags();
        return changed;
    }
    if (id == 20) return DiscardKlotanLastPiece(*field);
    if (id == 21 && side.player) {
        side.player->OffsetOjama(SkillLineReduction(skill.value1, side.manager->Status(side.index).ojamaReduceUp));
        side.player->RefreshOjama(-1);
        return true;
    }
    return false;
}

}  // namespace Ability
