// The garbage in the grid: erasing it all, and the big blocks it merges into.

#include "src/game/gumo/field/gumo_field_base.h"

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Field {

void GumoFieldBase::EraseAllOjama() {
    SplitOjamaBlocks();
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsOjamaKind()) obj->SetState(kObjErasing);
        }
    }
}

void GumoFieldBase::ClearForRestart() {
    SplitOjamaBlocks();
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (!obj->IsOjamaKind() || IsItemKind(obj->GetKind())) continue;
            if (auto* garbage = dynamic_cast<Obj::OjamaBase*>(obj)) garbage->SetReportErase(1);
            obj->SetState(kObjErasing);
        }
    }
    if (player_ && player_->GetOjamaGauge(0)) player_->GetOjamaGauge(0)->ClearAll();
}

void GumoFieldBase::MergeOjamaBlocks() {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleMergeOjamaBlocks)) return;
    if (state_ == kStateEntry || state_ >= kStateCollapse) return;
    // Most squares hold no plain garbage: each corner is looked at only while the ones before
    // it are plain garbage.
    const auto plainGarbage = [this](int32_t c, int32_t r) {
        const Cell* cell = FindCell(c, r);
        return cell && cell->kind == kKindOjama && cell->object;
    };
    const int32_t width = InnerWidth();
    for (int32_t r = static_cast<int32_t>(rowCount_) - 2; r >= firstVisibleRow_ + 1; --r) {
        for (int32_t c = 1; c <= width - 1; ++c) {
            if (!plainGarbage(c, r) || !plainGarbage(c + 1, r) || !plainGarbage(c, r - 1) ||
                !plainGarbage(c + 1, r - 1)) {
                continue;
            }
            Cell* cells[4] = {FindCell(c, r), FindCell(c + 1, r), FindCell(c, r - 1), FindCell(c + 1, r - 1)};
            static constexpr int32_t kCorners[4] = {3, 4, 1, 2};
            for (int i = 0; i < 4; ++i) {
                cells[i]->kind = kKindBigBlock;
                cells[i]->object->SetBigBlockCorner(kCorners[i]);
            }
            NoteStackChanged();
        }
    }
}

void GumoFieldBase::SplitOjamaBlocks() {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleMergeOjamaBlocks)) return;
    for (int32_t r = static_cast<int32_t>(rowCount_) - 2; r >= firstVisibleRow_ + 1; --r) {
        for (int32_t c = 1; c <= InnerWidth(); ++c) {
            Cell* cell = GetCell(c, r);
            if (cell->kind == kKindBigBlock && cell->object) cell->object->BreakBigBlock();
        }
    }
}

}  // namespace Gumo::Field
