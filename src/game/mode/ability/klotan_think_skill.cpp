#include "src/game/mode/ability/klotan_think_skill.h"

#include <algorithm>

#include "src/game/klotan/klotan_playfield.h"

namespace Ability {

namespace {

using GameMode::SkillDecisionLog;

constexpr uint8_t kKlotanThinkAttackUp = 25;
constexpr int32_t kKlotanThinkEmptyCell = -1;
constexpr int32_t kKlotanThinkPatternCell = 10;
constexpr int32_t kKlotanThinkBaseRows = 3;
enum KlotanThinkText : uint8_t {
    kKlotanTextStackReaches = 7,
    kKlotanTextGarbageRows = 8,
    kKlotanTextLeftEmpty = 9,
    kKlotanTextTwoLeftEmpty = 10,
    kKlotanTextStackReachesRows = 11,
    kKlotanTextPieceType = 12,
    kKlotanTextFieldEmpty = 13,
    kKlotanTextSafe = 14,
    kKlotanTextQuadReady = 15,
    kKlotanTextSpinReady = 16,
    kKlotanTextRowsFilled = 23,
    kKlotanTextPatternShare = 24,
    kKlotanTextBigClearReady = 27,
};

float KlotanThinkPercent(int32_t value) { return static_cast<float>(value) / 100.0f; }

}  // namespace

bool KlotanThinkSkill::IsInDanger() {
    const Klotan::KlotanPlayfield* playfield = view_ ? view_->Playfield() : nullptr;
    return playfield && playfield->IsRowOccupied(kKlotanDangerRow);
}

bool KlotanThinkSkill::WouldTopOut(int32_t extra) {
    const Klotan::KlotanPlayfield* playfield = view_ ? view_->Playfield() : nullptr;
    return playfield && static_cast<int64_t>(playfield->GetTopRow()) + extra + 1 >= kKlotanVisibleRows;
}

bool KlotanThinkSkill::IsBigAttackReady(SkillDecisionLog& log) {
    if (!view_ || !Check(log, kKlotanThinkAttackUp, 0)) return false;
    const int32_t lines = view_->PlannedLines();
    const bool ready = lines == 4 || (view_->PlannedSpin() && lines > 1);
    WriteLine(log, kKlotanTextBigClearReady, ready);
    return ready;
}

bool KlotanThinkSkill::IsPieceNear(int32_t type) const {
    if (view_->CurrentPieceType() == type || view_->HeldPieceType() == type) return true;
    const std::array<int32_t, 3> next = view_->NextPieceTypes();
    return std::find(next.begin(), next.end(), type) != next.end();
}

bool KlotanThinkSkill::DecideRowsVanish(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint8_t id = skill.skillId;
    const Klotan::KlotanPlayfield& playfield = *view_->Playfield();
    const int32_t rows = skill.value1;
    if (Check(log, id, 0)) {
        const bool reaches = rows > 0 && playfield.IsRowOccupied(rows - 1);
        WriteLine(log, kKlotanTextStackReaches, reaches);
        if (!reaches) return false;
    }
    if ((Check(log, id, 1) && IsInDanger()) || (Check(log, id, 2) && DiesToPending(log)) ||
        (Check(log, id, 3) && IsInDanger()) ||
        (Check(log, id, 4) && HpAtMost(log, Opponent(), KlotanThinkPercent(NoDependValue(id, 0))))) {
        return true;
    }
    if (!Check(log, id, 5)) return false;
    const int32_t width = playfield.GetWidth();
    const int32_t counted = std::clamp(rows, 0, playfield.GetHeight());
    int32_t filled = 0;
    int32_t pattern = 0;
    for (int32_t row = 0; row < counted; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const int32_t cell = playfield.GetCell(column, row);
            filled += cell != kKlotanThinkEmptyCell ? 1 : 0;
            pattern += cell == kKlotanThinkPatternCell ? 1 : 0;
        }
    }
    const int32_t total = rows * width;
    const float filledShare = total > 0 ? static_cast<float>(filled) / static_cast<float>(total) : 0.0f;
    const float patternShare = total > 0 ? static_cast<float>(pattern) / static_cast<float>(total) : 0.0f;
    const bool full = filledShare >= KlotanThinkPercent(NoDependValue(id, 1));
    WriteLine(log, kKlotanTextRowsFilled, full, NoDependValue(id, 1));
    const bool ownRows = patternShare <= KlotanThinkPercent(NoDependValue(id, 2));
    WriteLine(log, kKlotanTextPatternShare, ownRows, NoDependValue(id, 2));
    return full && ownRows;
}

bool KlotanThinkSkill::DecideBasePattern(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint8_t id = skill.skillId;
    const Klotan::KlotanPlayfield& playfield = *view_->Playfield();
    const int32_t wanted = id == 12 ? kKlotanLongPiece : kKlotanTPiece;
    const bool rightPiece = view_->CurrentPieceType() == wanted;
    WriteLine(log, kKlotanTextPieceType, rightPiece);
    if (!rightPiece) return false;
    // The stack's top three rows must be at least half blocked (rows below the floor count).
    const int32_t width = playfield.GetWidth();
    const int32_t top = playfield.GetTopRow();
    int32_t blocked = 0;
    for (int32_t row = top; row > top - kKlotanThinkBaseRows; --row) {
        for (int32_t column = 0; column < width; ++column) blocked += playfield.IsBlocked(column, row) ? 1 : 0;
    }
    if (blocked * 2 < kKlotanThinkBaseRows * width) return false;
    if (Check(log, id, 0)) {
        const bool empty = !playfield.IsRowOccupied(0);
        WriteLine(log, kKlotanTextFieldEmpty, empty);
        if (empty) return true;
    }
    if (!Check(log, id, 1)) return false;
    const int32_t safeRow = NoDependValue(id, 0);
    const bool safe = !playfield.IsRowOccupied(safeRow);
    WriteLine(log, kKlotanTextSafe, safe, safeRow);
    return safe;
}

bool KlotanThinkSkill::DecideAlignRows(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint8_t id = skill.skillId;
    const Klotan::KlotanPlayfield& playfield = *view_->Playfield();
    const int32_t rows = std::min(skill.value1, view_->AlignRowLimit());
    bool leftEmpty = true;
    for (int32_t row = std::max(skill.value1, 0); row <= kKlotanVisibleRows && leftEmpty; ++row) {
        leftEmpty = !playfield.IsBlocked(0, row);
    }
    if (Check(log, id, 0)) {
        const bool garbage = playfield.CountRowsHolding(9) >= rows;
        WriteLine(log, kKlotanTextGarbageRows, garbage);
        WriteLine(log, kKlotanTextLeftEmpty, leftEmpty);
        if (leftEmpty && garbage) return true;
    }
    if (Check(log, id, 1)) {
        WriteLine(log, kKlotanTextTwoLeftEmpty, leftEmpty);
        const bool reaches = rows > 0 && playfield.IsRowOccupied(rows - 1);
        WriteLine(log, kKlotanTextStackReachesRows, reaches);
        if (leftEmpty && reaches) return true;
    }
    const bool random = Check(log, id, 2);
    WriteLine(log, kTextRandom, random);
    return random;
}

bool KlotanThinkSkill::DecidePieceChange(SkillDecisionLog& log, ThinkSkillSlot skill) {
    const uint8_t id = skill.skillId;
    if (Check(log, id, 0) && view_->IsQuadReady()) {
        const bool wanted = !IsPieceNear(kKlotanLongPiece);
        WriteLine(log, kKlotanTextQuadReady, wanted);
        return wanted;
    }
    if (Check(log, id, 1)) {
        const bool wanted = view_->HasSpinSlot() && !IsPieceNear(kKlotanTPiece);
        WriteLine(log, kKlotanTextSpinReady, wanted);
        if (wanted) return true;
    }
    const bool random = Check(log, id, 2);
    WriteLine(log, kTextRandom, random);
    return random;
}

bool KlotanThinkSkill::DecideStyleSkill(SkillDecisionLog& log, ThinkSkillSlot skill) {
    if (!view_ || !view_->Playfield()) return false;
    switch (skill.skillId) {
        case 8: case 9: case 10: case 11: return DecideRowsVanish(log, skill);
        case 12: case 13: case 14: case 15: return DecideBasePattern(log, skill);
        case 16: case 17: case 18: case 37: return DecideAlignRows(log, skill);
        case 19: return DecidePieceChange(log, skill);
        default: return false;
    }
}

}  // namespace Ability
