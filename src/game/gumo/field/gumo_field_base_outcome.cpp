// The end of a field's game: the losing columns, the topped-out test and the stage goals.

#include "src/game/gumo/field/gumo_field_base.h"

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Field {

void GumoFieldBase::ResetDeathColumns() {
    std::fill(deathColumns_.begin(), deathColumns_.end(), 0);
    if (deathColumns_.size() > 3) deathColumns_[3] = 1;
    const RuleBlock* rules = Rules();
    if (rules && rules->Has(kRuleCharacterTables) && deathColumns_.size() > 4) deathColumns_[4] = 1;
}

bool GumoFieldBase::IsDeathColumn(int32_t column) const {
    return column >= 0 && static_cast<size_t>(column) < deathColumns_.size() && deathColumns_[column] != 0;
}

bool GumoFieldBase::IsToppedOut() const {
    if (state_ == kStateEntry || state_ == kStateHeld || IsActive()) return false;
    if (state_ >= kStateCollapse) return true;
    for (int32_t column = 0; column < static_cast<int32_t>(columnCount_); ++column) {
        if (IsDeathColumn(column) && !IsCellEmpty(column, 3)) return true;
    }
    return false;
}

bool GumoFieldBase::IsLosingCellBlocked() const {
    for (int32_t column = 0; column < static_cast<int32_t>(columnCount_); ++column) {
        const Cell* cell = GetCell(column, 3);
        if (IsDeathColumn(column) && cell && cell->kind == kKindOjama) return true;
    }
    return false;
}

bool GumoFieldBase::IsGoalReached() const {
    const RuleBlock* rules = Rules();
    IManager* manager = IManager::GetCurrent();
    if (!rules || !manager || !player_) return false;
    const uint32_t target = rules->goalTarget;
    const Score::IBase* score = player_->GetScore();
    switch (manager->GetStageGoalType()) {
        case 0:
            if (!score) return false;
            return manager->GetStageScoreVariant() ? score->GetScore() >= target
                                                   : score->GetFinalScore() >= target;
        case 1: return PlayerFrame() <= static_cast<uint64_t>(target) * 60;
        case 2: return fall_.GetLevel() >= target;
        case 3: return score && score->GetExtraTotal() >= target;
        default: return false;
    }
}

}  // namespace Gumo::Field
