// Whole grids at once: the patterns a field loads, drops or exports, and the restart with
// the stored one.

#include "src/game/gumo/field/gumo_field_base.h"

#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"

namespace Gumo::Field {

void GumoFieldBase::LoadPattern(const uint32_t* codes) {
    Reset();
    if (codes) {
        const int32_t rows = static_cast<int32_t>(rowCount_) - firstVisibleRow_;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < InnerWidth(); ++c) {
                ReplaceCellObject(c + 1, r + 2, codes[r * InnerWidth() + c], kObjIdle);
            }
        }
    }
    EndTurn(false);
    if (player_ && player_->GetOperate()) player_->GetOperate()->SetPieceActive(false);
}

Obj::GumoObjBase* GumoFieldBase::DropObjInColumn(int32_t column, uint32_t kind, float delay) {
    Obj::GumoObjBase* obj = SpawnObject(column, -1, kind, kObjFalling);
    if (obj) obj->SetEraseDelay(delay);
    scan_.MarkBusy();
    return obj;
}

void GumoFieldBase::DropPattern(const uint32_t* codes, int32_t width, int32_t height) {
    if (width <= 0) width = InnerWidth();
    if (height <= 0) height = static_cast<int32_t>(rowCount_) - firstVisibleRow_ - 1;
    if (codes) {
        for (int32_t x = 0; x < width && x < InnerWidth(); ++x) {
            for (int32_t y = height - 1; y >= 0; --y) {
                const uint32_t code = codes[y * width + x];
                if (code != 0) DropObjInColumn(x + 1, code, 4.0f * static_cast<float>(height - 1 - y));
            }
        }
    }
    EndTurn(false);
}

void GumoFieldBase::DropStoredPattern() { DropPattern(storedPattern_, 6, 12); }

void GumoFieldBase::ExportCellCodes(uint32_t* codes, uint16_t* indexes, uint32_t* count) {
    if (!codes) return;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        int32_t top = static_cast<int32_t>(rowCount_) - 1;
        for (int32_t row = 1; row < static_cast<int32_t>(rowCount_); ++row) {
            if ((codes[GetCellIndex(column, row)] & 0xFF) != 0) {
                top = row;
                break;
            }
        }
        int32_t row = top - 1;
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj && row >= 1; obj = obj->GetNextInColumn()) {
            if (obj->GetRow() >= 1) continue;
            uint32_t& code = codes[GetCellIndex(column, row)];
            code = (code & 0xFFFFF000u) | (obj->GetKind() & 0xFFu);
            if (obj->GetKind() < kKindOjama && indexes && count) indexes[(*count)++] = static_cast<uint16_t>(code >> 16);
            --row;
        }
    }
}

void GumoFieldBase::RestartWithStoredPattern() {
    Reset();
    DropStoredPattern();
    patternPending_ = 0;
    if (player_ && player_->HasThink() && player_->GetThink()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
}

}  // namespace Gumo::Field
